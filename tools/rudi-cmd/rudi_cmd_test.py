"""Runs rudi-cmd against a private data folder and checks its answers and exit codes."""
import http.server
import json
import os
import resource
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

RUDI_CMD = sys.argv.pop(1) if len(sys.argv) > 1 else "rudi-cmd"


class LargeBodyServer:
    """HTTP on 127.0.0.1 whose every answer is 200: on /announce/<n> with a body of n bytes
    announced and never sent, on any other path with a chunked body that never ends, sent from a
    ready buffer."""

    def __init__(self):
        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                self.send_response(200)
                parts = self.path.split("/")
                if parts[1] == "announce":
                    self.send_header("Content-Length", parts[2])
                    self.end_headers()
                    return
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                chunk = b"x" * (1 << 20)
                piece = b"%x\r\n%s\r\n" % (len(chunk), chunk)
                try:
                    while True:
                        self.wfile.write(piece)
                except OSError:
                    pass  # the client gave up

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.base_url = "http://127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def limit_memory():
    # About 300 MB of address space: room for the program and its threads (under 170 MB at
    # their peak), not for a block of 256 MiB besides.
    limit = 300000 * 1024
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def update_manifest(download_url, size):
    return {"appName": "RUDI Quote", "platform": "windows", "version": "9.9.9", "buildCommit": "abc",
            "filename": "setup.exe", "downloadUrl": download_url, "sha256": "00", "size": size,
            "mandatory": False}


class RudiCmd(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="rudi-cmd-")
        self.env = {"PATH": os.environ.get("PATH", ""), "XDG_DATA_HOME": self.folder.name}

    def tearDown(self):
        self.folder.cleanup()

    def run_cmd(self, *words, env=None, stdin=None, preexec_fn=None):
        done = subprocess.run([RUDI_CMD, *words], env=self.env if env is None else env,
                              input=stdin, capture_output=True, timeout=60, preexec_fn=preexec_fn)
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")

    def answer(self, *words, code=0, stdin=None, preexec_fn=None):
        returncode, out, err = self.run_cmd(*words, stdin=stdin, preexec_fn=preexec_fn)
        self.assertEqual(returncode, code, (words, out, err))
        self.assertTrue(out.endswith("\n") and "\n" not in out[:-1], out)
        return json.loads(out), out[:-1]

    def test_store_commands_round_trip(self):
        created, created_text = self.answer("create_quote")
        self.assertEqual(created["title"], "Untitled Quote")
        self.assertEqual(created["currency"], "AED")
        self.assertTrue(os.path.isfile(
            os.path.join(self.folder.name, "com.rudi.quote", "rudi-quote.sqlite")))

        _, fetched_text = self.answer("get_quote", json.dumps({"id": created["id"]}))
        self.assertEqual(fetched_text, created_text)

        listed, _ = self.answer("list_quotes", '{"ignored": true}')
        self.assertEqual([row["id"] for row in listed], [created["id"]])
        self.assertEqual(listed[0]["grandTotal"], 0)

        self.assertEqual(self.answer("delete_quote", json.dumps({"id": created["id"]})), (None, "null"))
        tombstones, _ = self.answer("list_deleted_quotes")
        self.assertEqual([row["id"] for row in tombstones], [created["id"]])
        self.assertEqual(self.answer("list_all_quotes"), ([], "[]"))

    def test_failures_print_the_message_as_a_json_string(self):
        cases = [
            (["get_quote", "{}"],
             "invalid args `id` for command `get_quote`: command get_quote missing required key id"),
            (["get_quote", '{"id":5}'],
             "invalid args `id` for command `get_quote`: invalid type: integer `5`, expected a string"),
            (["get_quote", '{"id":"never-stored"}'], "Query returned no rows"),
            (["save_quote", '{"quote":"a\\"b"}'],
             'invalid args `quote` for command `save_quote`: invalid type: string "a\\"b", expected struct Quote'),
            (["get_quotes"], "Command get_quotes not found"),
            (["Get_Quote", "{}"], "Command Get_Quote not found"),
        ]
        for words, message in cases:
            with self.subTest(words=words):
                self.assertEqual(self.answer(*words, code=1)[0], message)

    def test_exports_answer_the_save_as_path(self):
        created, _ = self.answer("create_quote")
        args = json.dumps({"id": created["id"], "documentType": "indicative"})
        self.assertEqual(self.answer("export_quote_xlsx", args, code=1)[0], "Export cancelled")
        for name, extension, magic in [("export_quote_xlsx", "xlsx", b"PK"),
                                       ("export_quote_pdf", "pdf", b"%PDF")]:
            with self.subTest(name=name):
                path = os.path.join(self.folder.name, "quote." + extension)
                self.assertEqual(self.answer(name, args, "--save-as", path)[0], path)
                with open(path, "rb") as written:
                    self.assertEqual(written.read(len(magic)), magic)

    def test_network_commands_answer_from_the_runtime(self):
        message = self.answer("api_request", "{}", code=1)[0]
        self.assertEqual(message, "invalid args `apiBaseUrl` for command `api_request`: "
                                  "command api_request missing required key apiBaseUrl")
        # A bound port that does not listen refuses the connection at once.
        with socket.socket() as closed:
            closed.bind(("127.0.0.1", 0))
            base_url = "http://127.0.0.1:%d/api" % closed.getsockname()[1]
            message = self.answer("check_update_manifest",
                                  json.dumps({"apiBaseUrl": base_url, "currentVersion": "0.1.14"}),
                                  code=1)[0]
        self.assertIsInstance(message, str)
        self.assertNotEqual(message, "")

    def test_bodies_beyond_their_limit_fail_naming_it(self):
        server = LargeBodyServer()
        try:
            cases = [
                ("api_request", {"apiBaseUrl": server.base_url + "/announce/268435457", "method": "GET",
                                 "path": "/sync/quotes"},
                 "Backend answer too large: more than 256 MiB"),
                ("check_update_manifest", {"apiBaseUrl": server.base_url + "/endless", "currentVersion": "0.1.14"},
                 "Update document too large: more than 1 MiB"),
                ("apply_update", {"manifest": update_manifest(server.base_url + "/endless", 1)},
                 "Update download too large: more than the manifest's size of 1 bytes"),
            ]
            for name, args, message in cases:
                with self.subTest(name=name):
                    self.assertEqual(self.answer(name, json.dumps(args), code=1)[0], message)
        finally:
            server.close()

    def test_a_body_beyond_the_memory_left_fails_that_command_alone(self):
        # Each announces a body within its limit that the memory left cannot hold; the block for
        # it is asked for at once, before any of it arrives.
        server = LargeBodyServer()
        try:
            # The relay names the backend host of the build.
            unreachable = (r"Could not reach RUDI Quote backend at [^ ]+\. Check internet connection or "
                           r"VPN/firewall\. \(Out of memory\)")
            cases = [
                ("api_request", {"apiBaseUrl": server.base_url + "/announce/268435456", "method": "GET",
                                 "path": "/sync/quotes"}, unreachable),
                ("apply_update", {"manifest": update_manifest(server.base_url + "/announce/%d" % (1 << 40),
                                                              1 << 40)}, "Out of memory"),
            ]
            for name, args, message in cases:
                with self.subTest(name=name):
                    # Exit status 1 and the message: the process ran on; a signal would be negative.
                    answer = self.answer(name, json.dumps(args), code=1, preexec_fn=limit_memory)[0]
                    self.assertRegex(answer, "^" + message + "$")
        finally:
            server.close()

    def test_arguments_from_standard_input(self):
        # Far more than one command-line word may hold (128 KiB).
        quote = {"id": "q-large", "title": "Large", "code": "VQ-1", "currency": "AED",
                 "createdAt": "2024-01-01T00:00:00Z", "updatedAt": "2024-01-01T00:00:00Z",
                 "sections": [{"id": "s%d" % s, "title": "Section %d" % s, "items": [
                     {"id": "i%d-%d" % (s, i), "code": "C%d" % i, "item": "Item %d" % i,
                      "supplier": "Supplier", "url": "https://example.com/%d" % i,
                      "quantity": 2.0, "price": 1.5} for i in range(500)]} for s in range(8)]}
        args = json.dumps({"quote": quote}).encode()
        self.assertGreater(len(args), 128 * 1024)
        saved, saved_text = self.answer("save_quote", "-", stdin=args)
        self.assertEqual(saved, quote)
        _, fetched_text = self.answer("get_quote", "-", stdin=b'{"id": "q-large"}')
        self.assertEqual(fetched_text, saved_text)
        # Everything else of the command line stays as it was.
        self.assertEqual(self.answer("list_quotes", "-", "--save-as", "unused.pdf", stdin=b"{}")[0][0]["id"],
                         "q-large")
        self.assertEqual(self.answer("get_quote", "-", code=1, stdin=b"{}")[0],
                         "invalid args `id` for command `get_quote`: command get_quote missing required key id")
        for text in [b"", b"{", b"{} extra"]:
            with self.subTest(stdin=text):
                returncode, out, err = self.run_cmd("get_quote", "-", stdin=text)
                self.assertEqual((returncode, out), (2, ""), err)
                self.assertIn("rudi-cmd: ARGS_JSON: ", err)
                self.assertIn("usage: rudi-cmd NAME [ARGS_JSON] [--save-as PATH]", err)

    def test_unknown_data_folder(self):
        returncode, out, _ = self.run_cmd("list_quotes", env={"PATH": os.environ.get("PATH", "")})
        self.assertEqual((returncode, out), (1, '"unknown path"\n'))

    def test_wrong_usage(self):
        for words in [[], ["get_quote", "{"], ["get_quote", "{}", "extra"], ["list_quotes", "--save-as"],
                      ["list_quotes", "--save-as", "a", "--save-as", "b"], ["list_quotes", "--verbose"]]:
            with self.subTest(words=words):
                returncode, out, err = self.run_cmd(*words)
                self.assertEqual(returncode, 2, err)
                self.assertEqual(out, "")
                self.assertIn("usage: rudi-cmd NAME [ARGS_JSON] [--save-as PATH]", err)

    def test_save_as_is_accepted_anywhere_after_the_name(self):
        path = os.path.join(self.folder.name, "out.pdf")
        self.assertEqual(self.answer("list_quotes", "--save-as", path)[0], [])
        self.assertEqual(self.answer("list_quotes", "--save-as", path, "{}")[0], [])


if __name__ == "__main__":
    unittest.main()
