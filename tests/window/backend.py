"""What the window tests run against: the development backend on the port compiled into the
page, and a stand-in update server on that port."""

import http.server
import json
import os
import subprocess
import threading
import urllib.error
import urllib.request

BACKEND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "backend", "server.py")


class Backend:
    """The development backend on 127.0.0.1:port, with its state in a folder of its own."""

    def __init__(self, port, state_dir, users, *extra):
        self.base = f"http://127.0.0.1:{port}/api"
        os.makedirs(state_dir, exist_ok=True)
        seed = os.path.join(state_dir, "seed.json")
        with open(seed, "w", encoding="utf-8") as out:
            json.dump({"users": users}, out)
        self.process = subprocess.Popen(
            ["/usr/bin/python3", BACKEND, "--state-dir", state_dir, "--port", str(port), "--seed", seed, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ready = self.process.stdout.readline().decode().strip()
        if ready != str(port):
            self.stop()
            raise AssertionError(f"the development backend did not start on port {port} "
                                 "(does another program listen there?)")

    def request(self, path, body=None, token=None):
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        request = urllib.request.Request(self.base + path, data=json.dumps(body or {}).encode(),
                                         headers=headers, method="POST")
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                return answer.status, json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as error:
            return error.code, json.loads(error.read() or b"null")

    def first_sign_in(self, username, temporary, permanent):
        """Signs in as another client would and sets the permanent password; gives the token."""
        status, answer = self.request("/auth/login", {"username": username, "password": temporary})
        assert status == 200, answer
        token = answer["access_token"]
        status, answer = self.request("/auth/change-password",
                                      {"current_password": temporary, "new_password": permanent}, token)
        assert status == 200, answer
        return token

    def sync(self, token, quotes=(), deleted=()):
        status, answer = self.request("/sync/quotes", {"quotes": list(quotes), "deleted_quotes": list(deleted)}, token)
        assert status == 200, answer
        return answer["quotes"]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self.process.stdout.close()


class UpdateServer:
    """Answers the update document with a manifest of our choosing (a wrong digest, say) and
    serves the installer it names, on the backend's port."""

    def __init__(self, port, manifest, installer):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                status = 200
                if self.path.startswith("/api/updates/windows/latest"):
                    body, kind = json.dumps(manifest).encode(), "application/json"
                elif self.path == "/api/updates/windows/download/" + manifest["filename"]:
                    body, kind = installer, "application/octet-stream"
                else:
                    status, body, kind = 404, b'{"detail":"Not Found"}', "application/json"
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
