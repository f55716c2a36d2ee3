"""Peak memory of the real window while four api_request calls read endless bodies at once (run
by hand, not a test).

Run as: tests/window/with_xvfb.sh python3 bench/endless_bodies_window.py BUILD/app/startup/rudi-quote-automation

A server on 127.0.0.1 answers every request with 200 and a chunked body that never ends, sent from
a ready buffer; the page makes four api_request calls to it at once. Prints each answer, the time
until the last one came, and the program's resident memory at rest and at its peak.
"""

import http.server
import os
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window"))
from driver import Folders, start  # noqa: E402

CALLS = 4

FOUR_CALLS = """
window.answers = [];
for (let i = 0; i < arguments[1]; i++) {
  window.__RUDI_BRIDGE__.invoke('api_request', {apiBaseUrl: arguments[0], method: 'GET', path: '/sync/quotes'})
    .then((value) => answers.push(JSON.stringify(value).slice(0, 80)), (error) => answers.push(error));
}
"""


class Endless(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    PIECE = b"%x\r\n%s\r\n" % (1 << 20, b"x" * (1 << 20))

    def do_GET(self):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            while True:
                self.wfile.write(self.PIECE)
        except OSError:
            pass

    def log_message(self, *args):
        pass


def memory_mib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith(field + ":")) // 1024


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Endless)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    folders = Folders()
    driver = start(sys.argv[1], folders, tempfile.mkdtemp(prefix="rudi-bench-logs-"))
    try:
        pid = driver.pid()
        at_rest = memory_mib(pid, "VmRSS")
        began = time.monotonic()
        driver.execute(FOUR_CALLS, "http://127.0.0.1:%d/api" % server.server_address[1], CALLS)
        driver.wait_for(f"return window.answers.length === {CALLS}", timeout=120)
        seconds = time.monotonic() - began
        for answer in driver.execute("return window.answers"):
            print(answer)
        print(f"{seconds:.1f} s until the last answer; resident memory {at_rest} MiB at rest, "
              f"{memory_mib(pid, 'VmHWM')} MiB at its peak")
    finally:
        driver.quit()
        folders.remove()
        server.shutdown()


if __name__ == "__main__":
    main()
