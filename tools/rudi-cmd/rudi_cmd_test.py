"""Runs rudi-cmd against a private data folder and checks its answers and exit codes."""
import json
import os
import socket
import subprocess
import sys
import tempfile
import unittest

RUDI_CMD = sys.argv.pop(1) if len(sys.argv) > 1 else "rudi-cmd"


class RudiCmd(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="rudi-cmd-")
        self.env = {"PATH": os.environ.get("PATH", ""), "XDG_DATA_HOME": self.folder.name}

    def tearDown(self):
        self.folder.cleanup()

    def run_cmd(self, *words, env=None):
        done = subprocess.run([RUDI_CMD, *words], env=self.env if env is None else env,
                              capture_output=True, timeout=60)
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")

    def answer(self, *words, code=0):
        returncode, out, err = self.run_cmd(*words)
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
