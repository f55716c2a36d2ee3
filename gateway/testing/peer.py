"""HTTP(S) peer for the gateway tests, on 127.0.0.1.

Routes (any method; a query string is ignored unless named):
  /echo...                         200 with JSON: method, target, version, headers, body, client_cert
  /reply/<code>/<base64url>[/...]  that status with those bytes as the body
  /redirect/<n>/<code>/<rest...>   <code> to /redirect/<n-1>/<code>/<rest>, and at n = 1 to /<rest>
  /redirect-to/<base64url URL>     302 to that URL
  /slowbody[/...]                  200 with a declared body that never comes
  /headers/<count>/<n>[/...]       200 and {} after <count> header lines of <n> bytes each
  /json-text/<n>[/chunked][/...]   200 with a JSON string of <n> bytes as the body (of a length
                                   told in advance, or in chunks)
  /announce/<n>[/...]              200 announcing a body of <n> bytes, then the connection closes
  /endless[/...]                   200 with a chunked body that never ends

Prints the port on the first line of standard output once it listens. Runs until killed.
"""

import argparse
import base64
import json
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

CHUNK = 1 << 20


def _unpadded_b64(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _handle(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        parts = urlsplit(self.path).path.split("/")[1:]
        route = parts[0] if parts else ""
        if route == "reply":
            self._send(int(parts[1]), _unpadded_b64(parts[2]))
        elif route == "redirect":
            remaining, code = int(parts[1]), int(parts[2])
            rest = "/".join(parts[3:])
            target = f"/redirect/{remaining - 1}/{code}/{rest}" if remaining > 1 else "/" + rest
            self._send(code, b"", [("Location", target)])
        elif route == "redirect-to":
            self._send(302, b"", [("Location", _unpadded_b64(parts[1]).decode())])
        elif route == "headers":
            count, size = int(parts[1]), int(parts[2])
            # "X-Fill-<i>: " and the closing CR LF are part of each line's size.
            lines = [(f"X-Fill-{i}", "a" * (size - len(f"X-Fill-{i}: ") - 2)) for i in range(count)]
            self._send(200, b"{}", lines)
        elif route == "json-text":
            size = int(parts[1])
            body = b'"' + b"a" * (size - 2) + b'"'
            if parts[2:3] == ["chunked"]:
                self._send_chunks(body[i:i + CHUNK] for i in range(0, len(body), CHUNK))
            else:
                self._send(200, body)
        elif route == "announce":
            self.send_response(200)
            self.send_header("Content-Length", parts[1])
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
        elif route == "endless":
            piece = b"x" * CHUNK
            self._send_chunks(iter(lambda: piece, None))
        elif route == "slowbody":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"{")
            self.wfile.flush()
            time.sleep(30)
        else:
            self._send(200, json.dumps(self._echo(body)).encode())

    def _echo(self, body):
        cert = self.connection.getpeercert() if hasattr(self.connection, "getpeercert") else None
        subject = None
        if cert:
            subject = dict(pair[0] for pair in cert["subject"]).get("commonName")
        return {
            "method": self.command,
            "target": self.path,
            "version": self.request_version,
            "headers": [[name, value] for name, value in self.headers.items()],
            "body": body.decode("utf-8", "replace"),
            "client_cert": subject,
        }

    def _send(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        self.close_connection = True

    def _send_chunks(self, pieces):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            for piece in pieces:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        except OSError:
            pass  # the client stopped reading
        self.close_connection = True

    def __getattr__(self, name):
        if name.startswith("do_"):
            return self._handle
        raise AttributeError(name)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    tls = None

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped clients are what some tests are about

    def get_request(self):
        sock, address = super().get_request()
        if self.tls:
            # The handshake happens on the handler's thread, so one stalled client holds no one up.
            sock = self.tls.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--client-ca", help="ask for a client certificate issued by this CA")
    parser.add_argument("--require-client-cert", action="store_true")
    args = parser.parse_args()

    server = Server(("127.0.0.1", args.port), Handler)
    if args.tls_cert:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args.tls_cert, args.tls_key)
        if args.client_ca:
            tls.load_verify_locations(args.client_ca)
            tls.verify_mode = ssl.CERT_REQUIRED if args.require_client_cert else ssl.CERT_OPTIONAL
        server.tls = tls
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
