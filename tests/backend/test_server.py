"""Tests of the development backend, started for real on 127.0.0.1 (plain HTTP and HTTPS with a
test CA made here by the openssl command). With RUDI_CMD set to the rudi-cmd console, the three
network commands are also run against it end to end."""

import hashlib
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "server.py")
SEED = os.path.join(HERE, "seed.json")
ADMIN_PASSWORD = "Admin-Temp-2026"
ESTIMATOR_PASSWORD = "Estimator-Temp-2026"


class Backend:
    """One server process with its own state folder; stopped by close()."""

    def __init__(self, state_dir, *extra, scheme="http"):
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--state-dir", state_dir, "--port", "0", "--seed", SEED, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        port = self.process.stdout.readline().strip()
        if not port:
            self.close()
            raise RuntimeError("the backend did not start")
        self.base = f"{scheme}://127.0.0.1:{port}"

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


def call(base, method, path, body=None, token=None, headers=None, context=None):
    """(status, parsed JSON body or None, response headers)."""
    request = urllib.request.Request(base + path, method=method)
    data = None
    if body is not None:
        data = json.dumps(body).encode()
        request.add_header("Content-Type", "application/json")
    if token is not None:
        request.add_header("Authorization", "Bearer " + token)
    for name, value in (headers or {}).items():
        request.add_header(name, value)
    try:
        with urllib.request.urlopen(request, data, timeout=10, context=context) as response:
            content = response.read()
            return response.status, json.loads(content) if content else None, response.headers
    except urllib.error.HTTPError as error:
        content = error.read()
        return error.code, json.loads(content) if content else None, error.headers


def quote(quote_id, updated_at, title="Q"):
    return {"id": quote_id, "title": title, "code": "VQ-1", "currency": "AED",
            "createdAt": "2026-01-01T00:00:00+00:00", "updatedAt": updated_at, "sections": []}


class PlainBackendTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="rudi-backend-test-")
        cls.installer = os.path.join(cls.folder, "RUDI-Quote-0.1.15-setup.sh")
        cls.marker = os.path.join(cls.folder, "installer-ran")
        with open(cls.installer, "w") as f:
            f.write(f"#!/bin/sh\necho ran > '{cls.marker}'\n")
        cls.backend = Backend(os.path.join(cls.folder, "state"), "--installer", cls.installer,
                              "--installer-version", "0.1.15", "--release-notes", "Fixes")
        cls.base = cls.backend.base

    @classmethod
    def tearDownClass(cls):
        cls.backend.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def login(self, username, password):
        status, body, _ = call(self.base, "POST", "/api/auth/login",
                               {"username": username, "password": password,
                                "device": {"device_label": "test", "app_version": "0.1.14"}})
        self.assertEqual(status, 200, body)
        return body

    def ready_user(self, username, temporary, permanent):
        """Signed in with a permanent password (set now when the temporary one still works)."""
        status, body, _ = call(self.base, "POST", "/api/auth/login",
                               {"username": username, "password": permanent, "device": {}})
        if status == 200:
            return body["access_token"]
        token = self.login(username, temporary)["access_token"]
        status, body, _ = call(self.base, "POST", "/api/auth/change-password",
                               {"current_password": temporary, "new_password": permanent}, token)
        self.assertEqual(status, 200, body)
        return token

    def test_login_with_a_temporary_password_demands_a_change(self):
        session = self.login("estimator", ESTIMATOR_PASSWORD)
        self.assertEqual(session["user"], {"username": "estimator", "display_name": "Quote Estimator",
                                           "email": "estimator@rudi.example", "role": "user",
                                           "must_change_password": True})
        token = session["access_token"]
        self.assertTrue(session["expires_at"].endswith("+00:00"))
        status, body, _ = call(self.base, "POST", "/api/sync/quotes", {"quotes": [], "deleted_quotes": []}, token)
        self.assertEqual((status, body), (403, {"detail": "Password change required"}))

        status, body, _ = call(self.base, "POST", "/api/auth/change-password",
                               {"current_password": "wrong", "new_password": "Estimator-Perm-1"}, token)
        self.assertEqual((status, body), (400, {"detail": "Current password is incorrect"}))
        status, body, _ = call(self.base, "POST", "/api/auth/change-password",
                               {"current_password": ESTIMATOR_PASSWORD, "new_password": "short"}, token)
        self.assertEqual((status, body), (400, {"detail": "New password must be at least 8 characters"}))
        status, body, _ = call(self.base, "POST", "/api/auth/change-password",
                               {"current_password": ESTIMATOR_PASSWORD, "new_password": "Estimator-Perm-1"}, token)
        self.assertEqual(status, 200)
        self.assertFalse(body["must_change_password"])

        status, body, _ = call(self.base, "POST", "/api/auth/login",
                               {"username": "estimator", "password": ESTIMATOR_PASSWORD, "device": {}})
        self.assertEqual((status, body), (401, {"detail": "Invalid username or password"}))
        self.assertFalse(self.login("estimator", "Estimator-Perm-1")["user"]["must_change_password"])

    def test_unknown_user_and_bad_tokens(self):
        status, body, _ = call(self.base, "POST", "/api/auth/login", {"username": "nobody", "password": "x"})
        self.assertEqual((status, body), (401, {"detail": "Invalid username or password"}))
        status, body, _ = call(self.base, "POST", "/api/sync/quotes", {"quotes": []})
        self.assertEqual((status, body), (401, {"detail": "Not authenticated"}))
        status, body, _ = call(self.base, "POST", "/api/sync/quotes", {"quotes": []}, "forged")
        self.assertEqual((status, body), (401, {"detail": "Invalid or expired token"}))
        status, body, _ = call(self.base, "POST", "/api/auth/login", None, headers={"Content-Type": "text/plain"})
        self.assertEqual(status, 400)
        status, body, _ = call(self.base, "POST", "/api/nowhere", {})
        self.assertEqual((status, body), (404, {"detail": "Not Found"}))

    def test_admin_creates_users_and_only_admins_may(self):
        admin = self.ready_user("admin", ADMIN_PASSWORD, "Admin-Perm-2026")
        request = {"username": "newbie", "display_name": "New Colleague", "temporary_password": "Newbie-Temp-1"}
        status, body, _ = call(self.base, "POST", "/api/admin/users", request, admin)
        self.assertEqual((status, body), (201, {"username": "newbie", "display_name": "New Colleague",
                                                "email": None, "role": "user", "must_change_password": True}))
        status, body, _ = call(self.base, "POST", "/api/admin/users", request, admin)
        self.assertEqual((status, body), (409, {"detail": "Username already exists"}))

        user = self.ready_user("newbie", "Newbie-Temp-1", "Newbie-Perm-1")
        status, body, _ = call(self.base, "POST", "/api/admin/users",
                               {"username": "x", "display_name": "X", "temporary_password": "Xxxxxxxx-1"}, user)
        self.assertEqual((status, body), (403, {"detail": "Admin access required"}))

    def test_logout_ends_the_token(self):
        token = self.ready_user("admin", ADMIN_PASSWORD, "Admin-Perm-2026")
        self.assertEqual(call(self.base, "POST", "/api/auth/logout", None, token)[0], 200)
        status, body, _ = call(self.base, "POST", "/api/sync/quotes", {"quotes": []}, token)
        self.assertEqual((status, body), (401, {"detail": "Invalid or expired token"}))

    def test_sync_merges_by_the_newer_or_equal_rule(self):
        token = self.ready_user("admin", ADMIN_PASSWORD, "Admin-Perm-2026")

        def sync(quotes, deleted=()):
            status, body, _ = call(self.base, "POST", "/api/sync/quotes",
                                   {"quotes": quotes, "deleted_quotes": list(deleted)}, token)
            self.assertEqual(status, 200, body)
            return {entry["id"]: entry for entry in body["quotes"] if entry["id"].startswith("s-")}

        first = sync([quote("s-a", "2026-02-01T10:00:00+00:00", "A"), quote("s-b", "2026-02-01T10:00:00+00:00")])
        self.assertEqual(first["s-a"]["data"]["title"], "A")
        self.assertNotIn("deleted_at", first["s-a"])

        # Older loses, equal wins, newer wins.
        self.assertEqual(sync([quote("s-a", "2026-01-01T00:00:00+00:00", "old")])["s-a"]["data"]["title"], "A")
        self.assertEqual(sync([quote("s-a", "2026-02-01T10:00:00+00:00", "same")])["s-a"]["data"]["title"], "same")
        self.assertEqual(sync([quote("s-a", "2026-03-01T00:00:00Z", "new")])["s-a"]["data"]["title"], "new")

        # A deletion removes a quote that is not newer, and then outlives older and equal copies.
        entries = sync([], [{"id": "s-b", "deletedAt": "2026-02-01T10:00:00+00:00"}])
        self.assertEqual(entries["s-b"], {"id": "s-b", "deleted_at": "2026-02-01T10:00:00+00:00"})
        entries = sync([quote("s-b", "2026-02-01T10:00:00+00:00")])
        self.assertIn("deleted_at", entries["s-b"])
        entries = sync([quote("s-b", "2026-02-02T00:00:00+00:00", "back")])
        self.assertEqual(entries["s-b"]["data"]["title"], "back")
        # A deletion older than the stored quote leaves it.
        entries = sync([], [{"id": "s-a", "deletedAt": "2026-02-15T00:00:00+00:00"}])
        self.assertEqual(entries["s-a"]["data"]["title"], "new")

        status, body, _ = call(self.base, "POST", "/api/sync/quotes", {"quotes": [{"id": 5}]}, token)
        self.assertEqual((status, body), (422, {"detail": "Field 'id' must be a string"}))

    def test_update_document_and_installer_download(self):
        status, manifest, _ = call(self.base, "GET", "/api/updates/windows/latest?current_version=0.1.14")
        self.assertEqual(status, 200)
        with open(self.installer, "rb") as f:
            content = f.read()
        self.assertEqual(manifest["version"], "0.1.15")
        self.assertEqual(manifest["sha256"], hashlib.sha256(content).hexdigest())
        self.assertEqual(manifest["size"], len(content))
        self.assertEqual(manifest["release_notes"], "Fixes")
        self.assertFalse(manifest["mandatory"])
        self.assertEqual(manifest["download_url"],
                         self.base + "/api/updates/windows/download/RUDI-Quote-0.1.15-setup.sh")
        with urllib.request.urlopen(manifest["download_url"], timeout=10) as response:
            self.assertEqual(response.read(), content)
        self.assertEqual(call(self.base, "GET", "/api/updates/windows/download/other.exe")[0], 404)

    def test_cors_answers_loopback_origins_only(self):
        for origin in ("http://localhost:5173", "http://127.0.0.1:4173", "https://[::1]:8080"):
            status, _, headers = call(self.base, "OPTIONS", "/api/auth/login",
                                      headers={"Origin": origin, "Access-Control-Request-Method": "POST"})
            self.assertEqual(status, 204)
            self.assertEqual(headers["Access-Control-Allow-Origin"], origin)
            self.assertIn("Authorization", headers["Access-Control-Allow-Headers"])
        status, _, headers = call(self.base, "OPTIONS", "/api/auth/login", headers={"Origin": "http://evil.example"})
        self.assertIsNone(headers["Access-Control-Allow-Origin"])
        _, _, headers = call(self.base, "POST", "/api/auth/login", {"username": "x", "password": "y"},
                             headers={"Origin": "http://localhost:5173"})
        self.assertEqual(headers["Access-Control-Allow-Origin"], "http://localhost:5173")

    def test_state_survives_a_restart_and_holds_no_secret_in_clear(self):
        folder = tempfile.mkdtemp(prefix="rudi-backend-restart-")
        try:
            backend = Backend(folder)
            session = call(backend.base, "POST", "/api/auth/login",
                           {"username": "admin", "password": ADMIN_PASSWORD})[1]
            backend.close()
            with open(os.path.join(folder, "state.json")) as f:
                text = f.read()
            self.assertNotIn(ADMIN_PASSWORD, text)
            self.assertNotIn(session["access_token"], text)
            backend = Backend(folder)
            status, body, _ = call(backend.base, "POST", "/api/auth/change-password",
                                   {"current_password": ADMIN_PASSWORD, "new_password": "Admin-Perm-2026"},
                                   session["access_token"])
            backend.close()
            self.assertEqual(status, 200, body)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_no_release_means_no_content(self):
        folder = tempfile.mkdtemp(prefix="rudi-backend-norelease-")
        try:
            backend = Backend(folder)
            status, body, _ = call(backend.base, "GET", "/api/updates/windows/latest?current_version=0.1.14")
            backend.close()
            self.assertEqual((status, body), (204, None))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    @unittest.skipUnless(os.environ.get("RUDI_CMD"), "RUDI_CMD names the rudi-cmd console")
    def test_network_commands_through_rudi_cmd(self):
        env = dict(os.environ, TMPDIR=self.folder, XDG_DATA_HOME=os.path.join(self.folder, "data"))

        def command(name, args):
            done = subprocess.run([os.environ["RUDI_CMD"], name, json.dumps(args)], env=env,
                                  capture_output=True, text=True, timeout=60)
            return done.returncode, json.loads(done.stdout)

        api = self.base + "/api/"
        code, answer = command("api_request", {"apiBaseUrl": api, "method": "POST", "path": "auth/login",
                                               "body": {"username": "nobody", "password": "x"}})
        self.assertEqual((code, answer), (0, {"status": 401, "body": {"detail": "Invalid username or password"}}))
        self.ready_user("admin", ADMIN_PASSWORD, "Admin-Perm-2026")
        code, answer = command("api_request", {"apiBaseUrl": api, "method": "POST", "path": "/auth/login",
                                               "token": None, "body": {"username": "admin",
                                                                       "password": "Admin-Perm-2026"}})
        self.assertEqual(code, 0)
        self.assertEqual(answer["status"], 200)
        self.assertEqual(answer["body"]["user"]["role"], "admin")

        code, answer = command("check_update_manifest", {"apiBaseUrl": api, "currentVersion": "0.1.14"})
        self.assertEqual(code, 0, answer)
        self.assertEqual(answer["diagnostics"]["decision"], "update_available")
        self.assertEqual(answer["diagnostics"]["requestUrl"],
                         self.base + "/api/updates/windows/latest?current_version=0.1.14")
        manifest = answer["manifest"]
        self.assertEqual(list(manifest), ["appName", "platform", "version", "buildCommit", "filename",
                                          "downloadUrl", "sha256", "size", "releaseNotes", "mandatory"])
        code, answer = command("check_update_manifest", {"apiBaseUrl": api, "currentVersion": "0.1.15"})
        self.assertEqual((code, answer["manifest"], answer["diagnostics"]["decision"]), (0, None, "no_update"))

        code, answer = command("apply_update", {"manifest": manifest})
        self.assertEqual((code, answer), (0, None))
        saved = os.path.join(self.folder, "rudi-quote-updates", "RUDI-Quote-0.1.15-setup.sh")
        self.assertTrue(os.access(saved, os.X_OK))
        for _ in range(1200):
            if os.path.exists(self.marker):
                break
            time.sleep(0.05)
        self.assertTrue(os.path.exists(self.marker))

        faults = [
            ("api_request", {"apiBaseUrl": api, "method": "GET"},
             "invalid args `path` for command `api_request`: command api_request missing required key path"),
            ("api_request", {"apiBaseUrl": api, "method": "GET", "path": "/x", "token": 5},
             "invalid args `token` for command `api_request`: invalid type: integer `5`, expected a string"),
            ("check_update_manifest", {"apiBaseUrl": api},
             "invalid args `currentVersion` for command `check_update_manifest`: "
             "command check_update_manifest missing required key currentVersion"),
            ("apply_update", {"manifest": {"appName": "x"}},
             "invalid args `manifest` for command `apply_update`: missing field `platform`"),
        ]
        for name, args, message in faults:
            self.assertEqual(command(name, args), (1, message))

        wrong = dict(manifest, sha256=manifest["sha256"].upper() + " ")
        code, answer = command("apply_update", {"manifest": wrong})
        self.assertEqual((code, answer), (1, f"Update hash mismatch: expected {wrong['sha256']}, "
                                             f"got {manifest['sha256']}"))


def make_pki(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)

    def issue(name, subject, extensions):
        with open(os.path.join(folder, name + ".ext"), "w") as f:
            f.write(extensions)
        run("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", os.path.join(folder, name + ".key"), "-out", os.path.join(folder, name + ".csr"),
            "-subj", subject)
        run("x509", "-req", "-in", os.path.join(folder, name + ".csr"), "-CA", os.path.join(folder, "ca.pem"),
            "-CAkey", os.path.join(folder, "ca.key"), "-CAcreateserial", "-days", "2",
            "-out", os.path.join(folder, name + ".pem"), "-extfile", os.path.join(folder, name + ".ext"))

    run("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
        "-keyout", os.path.join(folder, "ca.key"), "-out", os.path.join(folder, "ca.pem"),
        "-subj", "/CN=RUDI Backend Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign")
    issue("server", "/CN=localhost", "subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n")
    issue("client", "/CN=rudi-backend-client", "extendedKeyUsage=clientAuth\n")


class TlsBackendTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="rudi-backend-tls-")
        make_pki(cls.folder)
        path = lambda name: os.path.join(cls.folder, name)  # noqa: E731
        cls.backend = Backend(path("state"), "--tls-cert", path("server.pem"), "--tls-key", path("server.key"),
                              "--client-ca", path("ca.pem"), "--require-client-cert", scheme="https")

    @classmethod
    def tearDownClass(cls):
        cls.backend.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def context(self, with_client_cert):
        context = ssl.create_default_context(cafile=os.path.join(self.folder, "ca.pem"))
        if with_client_cert:
            context.load_cert_chain(os.path.join(self.folder, "client.pem"), os.path.join(self.folder, "client.key"))
        return context

    def test_requires_a_client_certificate(self):
        status, body, _ = call(self.backend.base, "POST", "/api/auth/login",
                               {"username": "admin", "password": ADMIN_PASSWORD}, context=self.context(True))
        self.assertEqual(status, 200, body)
        with self.assertRaises((ssl.SSLError, urllib.error.URLError, ConnectionError)):
            call(self.backend.base, "POST", "/api/auth/login",
                 {"username": "admin", "password": ADMIN_PASSWORD}, context=self.context(False))


if __name__ == "__main__":
    unittest.main()
