"""The local development backend of RUDI Quote: the backend API and the update document as
the page and the relay use them. A test peer, not part of the product. Standard library only.

    python3 tests/backend/server.py --state-dir DIR [--port 8765] [--seed tests/backend/seed.json]
        [--tls-cert CERT --tls-key KEY [--client-ca CA [--require-client-cert]]]
        [--installer FILE --installer-version VERSION [--mandatory] [--release-notes TEXT]]

It prints the port it listens on (port 0 picks a free one) as its first output line once it is
ready, and keeps users, tokens, quotes and deletions in DIR/state.json.
"""

import argparse
import datetime
import hashlib
import hmac
import json
import os
import re
import secrets
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import quote as url_quote
from urllib.parse import unquote, urlsplit

TOKEN_LIFETIME = datetime.timedelta(hours=12)
MIN_PASSWORD_LENGTH = 8
LOOPBACK_ORIGIN = re.compile(r"^https?://(localhost|127\.0\.0\.1|\[::1\])(:\d+)?$")


class ApiError(Exception):
    def __init__(self, status, detail):
        super().__init__(detail)
        self.status = status
        self.detail = detail


def now():
    return datetime.datetime.now(datetime.timezone.utc)


def timestamp(moment):
    return moment.isoformat(timespec="seconds")


def hash_password(password, salt=None):
    salt = salt or secrets.token_hex(16)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode(), bytes.fromhex(salt), 100_000)
    return f"pbkdf2_sha256${salt}${digest.hex()}"


def password_matches(password, stored):
    _, salt, _ = stored.split("$")
    return hmac.compare_digest(hash_password(password, salt), stored)


def token_key(token):
    # Only a digest of each token is kept, so the state file holds no usable credential.
    return hashlib.sha256(token.encode()).hexdigest()


def public_user(user):
    return {key: user[key] for key in ("username", "display_name", "email", "role", "must_change_password")}


def text_field(body, key, required=True):
    value = body.get(key)
    if value is None and not required:
        return None
    if not isinstance(value, str):
        raise ApiError(422, f"Field '{key}' must be a string")
    return value


class Store:
    """The backend's state, saved whole to one JSON file after every change."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "state.json")
        self.lock = threading.Lock()
        if os.path.exists(self.path):
            with open(self.path, encoding="utf-8") as f:
                self.state = json.load(f)
        else:
            self.state = {"users": {}, "tokens": {}, "quotes": {}, "deleted": {}}

    def save(self):
        temporary = self.path + ".tmp"
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(self.state, f, indent=1, sort_keys=True)
        os.replace(temporary, self.path)

    def add_user(self, username, display_name, email, role, temporary_password):
        if username in self.state["users"]:
            raise ApiError(409, "Username already exists")
        user = {
            "username": username,
            "display_name": display_name,
            "email": email,
            "role": role,
            "must_change_password": True,
            "password_hash": hash_password(temporary_password),
        }
        self.state["users"][username] = user
        return user

    def seed(self, file):
        with open(file, encoding="utf-8") as f:
            users = json.load(f)["users"]
        for entry in users:
            if entry["username"] not in self.state["users"]:
                self.add_user(entry["username"], entry["display_name"], entry.get("email"),
                              entry.get("role", "user"), entry["temporary_password"])
        self.save()

    def user_for(self, authorization):
        if not authorization or not authorization.startswith("Bearer "):
            raise ApiError(401, "Not authenticated")
        record = self.state["tokens"].get(token_key(authorization[len("Bearer "):]))
        if record is None or record["expires_at"] <= timestamp(now()):
            raise ApiError(401, "Invalid or expired token")
        return self.state["users"][record["username"]]

    def merge(self, quotes, deletions):
        """The newer-or-equal rule, as the clients apply it: an incoming quote replaces the stored
        one unless the stored one is newer; a deletion removes a quote that is not newer than it,
        and a deletion outlives a quote that is not newer than the deletion."""
        stored, deleted = self.state["quotes"], self.state["deleted"]
        for tombstone in deletions:
            if not isinstance(tombstone, dict):
                raise ApiError(422, "Each deleted quote must be an object")
            quote_id, deleted_at = text_field(tombstone, "id"), text_field(tombstone, "deletedAt")
            if quote_id in stored and stored[quote_id]["updatedAt"] > deleted_at:
                continue
            stored.pop(quote_id, None)
            if deleted.get(quote_id, "") < deleted_at:
                deleted[quote_id] = deleted_at
        for quote in quotes:
            if not isinstance(quote, dict):
                raise ApiError(422, "Each quote must be an object")
            quote_id, updated_at = text_field(quote, "id"), text_field(quote, "updatedAt")
            if quote_id in deleted and deleted[quote_id] >= updated_at:
                continue
            if quote_id in stored and stored[quote_id]["updatedAt"] > updated_at:
                continue
            stored[quote_id] = quote
            deleted.pop(quote_id, None)
        entries = [{"id": i, "data": q, "updated_at": q["updatedAt"]} for i, q in stored.items()]
        entries += [{"id": i, "deleted_at": at} for i, at in deleted.items()]
        return sorted(entries, key=lambda e: e["id"])


class Release:
    """The one installer that the update document announces, read once at start."""

    def __init__(self, file, version, mandatory, notes):
        with open(file, "rb") as f:
            self.content = f.read()
        self.filename = os.path.basename(file)
        self.version = version
        self.mandatory = mandatory
        self.notes = notes

    def manifest(self, origin):
        return {
            "app_name": "RUDI Quote",
            "platform": "windows",
            "version": self.version,
            "build_commit": "devbackend",
            "filename": self.filename,
            "download_url": f"{origin}/api/updates/windows/download/{url_quote(self.filename)}",
            "sha256": hashlib.sha256(self.content).hexdigest(),
            "size": len(self.content),
            "release_notes": self.notes,
            "mandatory": self.mandatory,
        }


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "RUDIDevBackend"

    def log_message(self, *args):
        pass

    # Routing

    def do_OPTIONS(self):
        self.read_body_bytes()
        self.answer(204, None)

    def do_GET(self):
        self.dispatch({
            "/api/updates/windows/latest": self.latest_update,
        }, prefix_routes={"/api/updates/windows/download/": self.download})

    def do_POST(self):
        self.dispatch({
            "/api/auth/login": self.login,
            "/api/auth/change-password": self.change_password,
            "/api/auth/logout": self.logout,
            "/api/admin/users": self.create_user,
            "/api/sync/quotes": self.sync_quotes,
        })

    def dispatch(self, routes, prefix_routes=None):
        path = urlsplit(self.path).path
        try:
            raw = self.read_body_bytes()
            route = routes.get(path)
            if route is not None:
                route(raw)
                return
            for prefix, handler in (prefix_routes or {}).items():
                if path.startswith(prefix):
                    handler(unquote(path[len(prefix):]))
                    return
            raise ApiError(404, "Not Found")
        except ApiError as error:
            self.answer(error.status, {"detail": error.detail})
        except Exception:  # noqa: BLE001 - a test peer answers even its own faults
            self.answer(500, {"detail": "Internal server error"})

    # Endpoints

    def login(self, raw):
        body = self.json_body(raw)
        username, password = text_field(body, "username"), text_field(body, "password")
        store = self.server.store
        with store.lock:
            user = store.state["users"].get(username)
            if user is None or not password_matches(password, user["password_hash"]):
                raise ApiError(401, "Invalid username or password")
            token = secrets.token_urlsafe(32)
            expires_at = timestamp(now() + TOKEN_LIFETIME)
            store.state["tokens"][token_key(token)] = {"username": username, "expires_at": expires_at}
            store.save()
            self.answer(200, {"access_token": token, "token_type": "bearer", "expires_at": expires_at,
                              "user": public_user(user)})

    def change_password(self, raw):
        store = self.server.store
        with store.lock:
            user = store.user_for(self.headers.get("Authorization"))
            body = self.json_body(raw)
            current, new = text_field(body, "current_password"), text_field(body, "new_password")
            if not password_matches(current, user["password_hash"]):
                raise ApiError(400, "Current password is incorrect")
            if len(new) < MIN_PASSWORD_LENGTH:
                raise ApiError(400, f"New password must be at least {MIN_PASSWORD_LENGTH} characters")
            if new == current:
                raise ApiError(400, "New password must differ from the current one")
            user["password_hash"] = hash_password(new)
            user["must_change_password"] = False
            store.save()
            self.answer(200, public_user(user))

    def logout(self, raw):
        store = self.server.store
        with store.lock:
            store.user_for(self.headers.get("Authorization"))
            token = self.headers["Authorization"][len("Bearer "):]
            del store.state["tokens"][token_key(token)]
            store.save()
            self.answer(200, {"detail": "Signed out"})

    def create_user(self, raw):
        store = self.server.store
        with store.lock:
            admin = self.active_user()
            if admin["role"] != "admin":
                raise ApiError(403, "Admin access required")
            body = self.json_body(raw)
            username = text_field(body, "username").strip()
            display_name = text_field(body, "display_name").strip()
            email = text_field(body, "email", required=False)
            temporary = text_field(body, "temporary_password")
            if not username or not display_name:
                raise ApiError(422, "Username and display name are required")
            if len(temporary) < MIN_PASSWORD_LENGTH:
                raise ApiError(422, f"Temporary password must be at least {MIN_PASSWORD_LENGTH} characters")
            user = store.add_user(username, display_name, email or None, "user", temporary)
            store.save()
            self.answer(201, public_user(user))

    def sync_quotes(self, raw):
        store = self.server.store
        with store.lock:
            self.active_user()
            body = self.json_body(raw)
            quotes, deletions = body.get("quotes", []), body.get("deleted_quotes", [])
            if not isinstance(quotes, list) or not isinstance(deletions, list):
                raise ApiError(422, "Fields 'quotes' and 'deleted_quotes' must be arrays")
            entries = store.merge(quotes, deletions)
            store.save()
            self.answer(200, {"quotes": entries, "server_time": timestamp(now())})

    def latest_update(self, raw):
        release = self.server.release
        if release is None:
            self.answer(204, None)
            return
        scheme = "https" if self.server.tls else "http"
        self.answer(200, release.manifest(f"{scheme}://{self.headers.get('Host')}"))

    def download(self, filename):
        release = self.server.release
        if release is None or filename != release.filename:
            raise ApiError(404, "Not Found")
        self.answer_bytes(200, release.content, "application/octet-stream")

    # Helpers

    def active_user(self):
        user = self.server.store.user_for(self.headers.get("Authorization"))
        if user["must_change_password"]:
            raise ApiError(403, "Password change required")
        return user

    def read_body_bytes(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    @staticmethod
    def json_body(raw):
        try:
            body = json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError):
            raise ApiError(400, "Request body must be JSON") from None
        if not isinstance(body, dict):
            raise ApiError(422, "Request body must be a JSON object")
        return body

    def answer(self, status, body):
        content = b"" if body is None else json.dumps(body).encode()
        self.answer_bytes(status, content, "application/json")

    def answer_bytes(self, status, content, content_type):
        self.send_response(status)
        origin = self.headers.get("Origin")
        # The page in browser-only mode is served from another loopback port.
        if origin and LOOPBACK_ORIGIN.match(origin):
            self.send_header("Access-Control-Allow-Origin", origin)
            self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")
            self.send_header("Access-Control-Allow-Headers", "Authorization, Content-Type")
            self.send_header("Access-Control-Max-Age", "600")
            self.send_header("Vary", "Origin")
        if content:
            self.send_header("Content-Type", content_type)
        if status != 204:
            self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        if status != 204 and self.command != "HEAD":
            self.wfile.write(content)


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, store, release, tls):
        super().__init__(address, Handler)
        self.store = store
        self.release = release
        self.tls = tls

    def get_request(self):
        sock, address = super().get_request()
        if self.tls:
            # The handshake runs on the handler's thread, so one stalled client holds no one up.
            sock = self.tls.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def handle_error(self, request, client_address):
        pass  # a refused handshake or a dropped client ends only that connection


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--state-dir", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--seed")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--client-ca", help="ask for client certificates issued by this CA")
    parser.add_argument("--require-client-cert", action="store_true")
    parser.add_argument("--installer")
    parser.add_argument("--installer-version")
    parser.add_argument("--mandatory", action="store_true")
    parser.add_argument("--release-notes")
    args = parser.parse_args()
    if args.installer and not args.installer_version:
        parser.error("--installer needs --installer-version")

    os.makedirs(args.state_dir, exist_ok=True)
    store = Store(args.state_dir)
    if args.seed:
        store.seed(args.seed)
    release = None
    if args.installer:
        release = Release(args.installer, args.installer_version, args.mandatory, args.release_notes)
    tls = None
    if args.tls_cert:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args.tls_cert, args.tls_key)
        if args.client_ca:
            tls.load_verify_locations(args.client_ca)
            tls.verify_mode = ssl.CERT_REQUIRED if args.require_client_cert else ssl.CERT_OPTIONAL

    server = Server((args.host, args.port), store, release, tls)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
