"""Start-up to the start page's load-finished, median of several runs (run inside Xvfb).

startup_window.py RUDI_QUOTE_AUTOMATION [RUNS]
The clock starts when the WebDriver session is requested (the driver then starts the program)
and stops at the page's own load-event end.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window"))
from driver import Driver, app_environment  # noqa: E402


def one_run(binary):
    root = tempfile.mkdtemp(prefix="rudi-startup-")
    try:
        os.makedirs(os.path.join(root, "home"))
        env = app_environment(os.path.join(root, "home"), os.path.join(root, "data"))
        started = time.time()
        driver = Driver(binary, [], env, subprocess.DEVNULL)
        try:
            driver.wait_for("return performance.timing.loadEventEnd > 0")
            load_end = driver.execute("return performance.timing.loadEventEnd") / 1000
        finally:
            driver.quit()
        return load_end - started
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    binary = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    times = [one_run(binary) for _ in range(runs)]
    print("runs (s):", " ".join(f"{t:.3f}" for t in times))
    print(f"median start-up to load-finished: {statistics.median(times):.3f} s")


if __name__ == "__main__":
    main()
