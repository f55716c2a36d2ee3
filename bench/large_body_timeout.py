"""Times downloads of large bodies against the 12-second total limit (run by hand, not a test).

Run as: python3 bench/large_body_timeout.py BUILD/tools/rudi-cmd/rudi-cmd

A server on 127.0.0.1 sends bodies of several sizes at several paces; rudi-cmd downloads each as
an update installer (whose digest never matches, so nothing is saved; the manifest's size lets
each body through). Each line gives the time from the start of rudi-cmd to its exit, its peak
memory and its answer. A body that is still arriving after 12 seconds must end within about half
a second of 12 s, whatever its size and pace; one that arrives whole in time is hashed
afterwards, which adds to its line's time.
"""

import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

GIB = 1 << 30
MIB = 1 << 20

# size in bytes (None: endless), pace in bytes a second (None: as fast as the loopback goes)
CASES = [
    (GIB, 85 * 1000 * 1000),
    (GIB, 100 * 1000 * 1000),
    (2 * GIB, 150 * 1000 * 1000),
    (2 * GIB, None),
    (None, 10 * 1000),
]


def serve(listener):
    while True:
        try:
            connection, _ = listener.accept()
        except OSError:
            return
        threading.Thread(target=send_body, args=(connection,), daemon=True).start()


def send_body(connection):
    with connection:
        try:
            request = b""
            while b"\r\n\r\n" not in request:
                data = connection.recv(65536)
                if not data:
                    return
                request += data
            _, size, pace = request.split(b" ")[1].decode().rsplit("/", 2)
            size = None if size == "endless" else int(size)
            pace = None if pace == "full" else int(pace)
            length = b"Transfer-Encoding: chunked" if size is None else b"Content-Length: %d" % size
            connection.sendall(b"HTTP/1.1 200 OK\r\n" + length + b"\r\n\r\n")
            piece = b"x" * (MIB if pace is None or pace >= MIB else max(pace // 10, 1))
            sent, start = 0, time.monotonic()
            while size is None or sent < size:
                part = piece if size is None else piece[:size - sent]
                connection.sendall(b"%x\r\n%s\r\n" % (len(part), part) if size is None else part)
                sent += len(part)
                if pace:
                    ahead = sent / pace - (time.monotonic() - start)
                    if ahead > 0:
                        time.sleep(ahead)
        except OSError:
            pass  # the client gave up


def main():
    rudi_cmd = sys.argv[1]
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    threading.Thread(target=serve, args=(listener,), daemon=True).start()
    port = listener.getsockname()[1]
    with tempfile.TemporaryDirectory(prefix="rudi-bench-") as folder:
        env = {"PATH": os.environ.get("PATH", ""), "XDG_DATA_HOME": folder, "TMPDIR": folder}
        print(f"{'body':>10} {'pace':>12} {'seconds':>8} {'peak MiB':>9}  answer")
        for size, pace in CASES:
            url = "http://127.0.0.1:%d/%s/%s" % (port, "endless" if size is None else size,
                                                 "full" if pace is None else pace)
            manifest = {"appName": "RUDI Quote", "platform": "windows", "version": "9.9.9",
                        "buildCommit": "bench", "filename": "setup.exe", "downloadUrl": url,
                        "sha256": "00", "size": size or 1 << 62, "mandatory": False}
            start = time.monotonic()
            child = subprocess.Popen([rudi_cmd, "apply_update", json.dumps({"manifest": manifest})],
                                     env=env, stdout=subprocess.PIPE, text=True)
            answer = child.stdout.read()
            _, _, usage = os.wait4(child.pid, 0)
            seconds = time.monotonic() - start
            child.returncode = 0  # reaped by wait4, which also gives its peak memory
            peak = usage.ru_maxrss // 1024
            body = "endless" if size is None else f"{size / GIB:.0f} GiB"
            rate = "full" if pace is None else f"{pace / 1e6:g} MB/s"
            print(f"{body:>10} {rate:>12} {seconds:8.2f} {peak:9d}  {answer.strip()[:90]}")
    listener.close()


if __name__ == "__main__":
    main()
