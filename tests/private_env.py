"""Runs one test command with its own HOME, XDG folders and TMPDIR, removed afterwards.

Run as: private_env.py COMMAND [ARG...]

Windows, browsers, dialogs and the application write caches, recent-file lists and crash
folders into the home folder; this keeps every one of them out of the user's home and /tmp.
Processes that outlive the command (a web process still writing its shader cache) are ended
before the folder goes, found by the private TMPDIR in their environment.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def private_folders():
    root = tempfile.mkdtemp(prefix="rudi-test-")
    folders = {
        "HOME": "home",
        "XDG_DATA_HOME": "home/.local/share",
        "XDG_CONFIG_HOME": "home/.config",
        "XDG_CACHE_HOME": "home/.cache",
        "XDG_STATE_HOME": "home/.local/state",
        "TMPDIR": "tmp",
    }
    env = dict(os.environ)
    for name, folder in folders.items():
        path = os.path.join(root, folder)
        os.makedirs(path, exist_ok=True)
        env[name] = path
    return root, env


def processes_with(marker):
    """Process ids whose environment holds the line `marker`."""
    found = []
    wanted = marker.encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def end_leftovers(marker, grace=5.0):
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = processes_with(marker)
        if not pids:
            return
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + grace
        while processes_with(marker) and time.monotonic() < deadline:
            time.sleep(0.05)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: private_env.py COMMAND [ARG...]")
    root, env = private_folders()
    child = subprocess.Popen(sys.argv[1:], env=env)
    # CTest ends a test that runs too long with SIGTERM: pass it on, then clean up as usual.
    signal.signal(signal.SIGTERM, lambda *_: child.terminate())
    try:
        code = child.wait()
    finally:
        end_leftovers("TMPDIR=" + env["TMPDIR"])
        shutil.rmtree(root)
    sys.exit(code if code >= 0 else 128 - code)


if __name__ == "__main__":
    main()
