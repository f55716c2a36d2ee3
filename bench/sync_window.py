"""How long a synchronisation takes in the real desktop window (WebKitGTK, driven through
WebKitWebDriver) for accounts of many quotes, beside the same /sync/quotes exchange made with
the development backend from outside the program.

Run from the repository root, after building a folder whose page talks to the development
backend (the default -DRUDI_API_BASE_URL=http://127.0.0.1:8765/api), on a machine that is
otherwise idle, on the window tests' screen (a private Xvfb screen and D-Bus session, and a
network of its own where the machine allows one, so that a backend of tools/start.sh does not
answer in its place):

  bash tests/window/with_xvfb.sh \
      python3 bench/sync_window.py --app BUILD/app/startup/rudi-quote-automation [--runs R] [SIZE ...]

That screen has the page painted on the CPU: Xvfb has no GPU, and WebKit's GPU painting through
Mesa's software GL compiles its shaders when the workspace first shows, which stalls the page
for up to seconds at random, in the middle of the first sign-in sync.

SIZE is a number of quotes of five line items each (200 2000 5000 unless given). Per size the
script starts the development backend with a fresh account, stores the quotes there from
outside and times that exchange (sending no quotes, as a first sign-in does, and sending them
all, as a sync that changes nothing does; median of R runs, 3 unless given). Then it starts the
program with an empty data folder, signs in (the time from the click on Login to "Sync:
synced" is the first sign-in sync) and presses "Sync Now" R times (the median time from the
click to "Sync: synced" is the nothing-changed sync). It says whether that sync left the
database file and its journal or log as they were. Times in seconds.
"""

import argparse
import hashlib
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "window"))
from backend import Backend  # noqa: E402
from driver import Folders, start  # noqa: E402

PORT = 8765  # compiled into the page
USER = {"username": "bench", "display_name": "Bench User", "role": "user", "temporary_password": "bench-temp-1"}
PASSWORD = "bench-lasting-1"
LONG_WAIT = 1800
ITEMS = 5

# Times the click that starts a sync to the status line's "Sync: synced" (or its failure).
PROBE = """
const status = () => document.querySelector('.sidebar-status__line')?.textContent ?? '';
window.__syncBench = { start: null, end: null, seenSyncing: false, failed: null };
document.addEventListener('click', () => {
  const bench = window.__syncBench;
  if (bench.start === null) bench.start = performance.now();
}, true);
new MutationObserver(() => {
  const bench = window.__syncBench;
  if (bench.start === null || bench.end !== null) return;
  const text = status();
  if (/Sync: syncing/.test(text)) bench.seenSyncing = true;
  else if (bench.seenSyncing && /Sync: synced/.test(text)) bench.end = performance.now();
  else if (bench.seenSyncing && /Sync: (error|offline)/.test(text)) { bench.end = performance.now(); bench.failed = text; }
}).observe(document.body, { subtree: true, childList: true, characterData: true });
"""
ARM = "Object.assign(window.__syncBench, { start: null, end: null, seenSyncing: false, failed: null })"
DONE = "const b = window.__syncBench; return b.end !== null && [b.end - b.start, b.failed]"


def account_quotes(count):
    quotes = []
    for number in range(count):
        stamp = f"2026-01-01T00:00:{number // 1000 % 60:02d}.{number % 1000:03d}Z"
        quotes.append({
            "id": f"bench-quote-{number:06d}",
            "title": f"Villa fit-out {number}",
            "code": f"VQ-2026{number:06d}",
            "currency": "AED",
            "createdAt": stamp,
            "updatedAt": stamp,
            "sections": [{
                "id": f"section-{number}",
                "title": "Kitchen",
                "items": [{"id": f"item-{number}-{i}", "code": f"K-{i}", "item": "Mixer tap, chrome finish",
                           "supplier": "Grohe", "url": f"https://example.com/products/{i}",
                           "quantity": 2.0 + i, "price": 450.25 + i} for i in range(ITEMS)],
            }],
        })
    return quotes


def timed(step, runs):
    times = []
    for _ in range(runs):
        started = time.perf_counter()
        step()
        times.append(time.perf_counter() - started)
    return statistics.median(times)


def store_files(folders):
    """Digest and modification time of the database file and of its journal or log."""
    state = {}
    for suffix in ("", "-journal", "-wal"):
        path = os.path.join(folders.app_data, "rudi-quote.sqlite" + suffix)
        if os.path.exists(path):
            with open(path, "rb") as file:
                state[suffix] = (hashlib.sha256(file.read()).hexdigest(), os.stat(path).st_mtime_ns)
    return state


def sync_after_click(driver, click):
    driver.execute(ARM)
    click()
    seconds, failed = driver.wait_for(DONE, timeout=LONG_WAIT)
    if failed:
        sys.exit(f"the sync failed: {failed}")
    return seconds / 1000


def measure(app, size, runs):
    folders = Folders()
    try:
        backend = Backend(PORT, os.path.join(folders.root, "backend"), [USER])
        try:
            token = backend.first_sign_in(USER["username"], USER["temporary_password"], PASSWORD)
            quotes = account_quotes(size)
            backend.sync(token, quotes)
            bare_first = timed(lambda: backend.sync(token), runs)
            bare_unchanged = timed(lambda: backend.sync(token, quotes), runs)

            driver = start(app, folders, folders.root)
            try:
                driver.wait_for("return !!document.querySelector('.auth-submit')", timeout=60)
                driver.execute(PROBE)
                driver.type_into(driver.field("input[autocomplete=username]"), USER["username"])
                driver.type_into(driver.field("input[autocomplete=current-password]"), PASSWORD)
                first = sync_after_click(driver, lambda: driver.click_button("Login"))
                driver.click_button("Settings")
                before = store_files(folders)
                unchanged = statistics.median(
                    sync_after_click(driver, lambda: driver.click_button("Sync Now")) for _ in range(runs))
                untouched = store_files(folders) == before
            finally:
                driver.quit()
        finally:
            backend.stop()
    finally:
        folders.remove()
    return bare_first, bare_unchanged, first, unchanged, untouched


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("sizes", nargs="*", type=int, default=[200, 2000, 5000])
    options = parser.parse_args()
    print(f"WebKitGTK window, desktop mode, quotes of {ITEMS} line items; seconds (median of {options.runs} "
          "for the exchanges from outside and the nothing-changed sync)")
    print("quotes   bare exchange: first  unchanged   window: first sign-in  nothing changed   files untouched")
    for size in options.sizes:
        bare_first, bare_unchanged, first, unchanged, untouched = measure(options.app, size, options.runs)
        print(f"{size:6d}   {bare_first:18.2f} {bare_unchanged:10.2f}   {first:21.2f} {unchanged:15.2f}   "
              f"{'yes' if untouched else 'no'}", flush=True)


if __name__ == "__main__":
    main()
