"""How the quote editor keeps up with quotes of many line items in the real desktop window
(WebKitGTK), driven through WebKitWebDriver with real key and mouse events.

Run from the repository root, after building a folder whose page talks to a backend on this
machine (-DRUDI_API_BASE_URL=http://127.0.0.1:PORT/api), on a machine that is otherwise idle:

  xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- python3 bench/editor_typing_window.py \
      --app BUILD/app/startup/rudi-quote-automation --port PORT [--keys K] [--opens O] [--dialogs D] [SIZE ...]

SIZE is a number of line items in one section (10 100 1000 3000 unless given). The script starts
the development backend on PORT, stores the quotes through the page bridge (`save_quote`), signs
in, and then, per size, opens the quote O times (3), types K keys into its Title field (36) and
opens the export dialog D times (5). It prints the median time from an input event to the next
frame (and the page's own work in it) and of opening the quote and the export dialog, in milliseconds (editor_probe.js says how
each clock runs). The window keeps its configured size of 1440 x 900.
"""

import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "window"))
from backend import Backend  # noqa: E402
from driver import END, Folders, start  # noqa: E402

USER = {"username": "bench", "display_name": "Bench User", "role": "user", "temporary_password": "bench-temp-1"}
TYPED = " and corridor lighting refit, phase two"
LONG_WAIT = 600

SAVE_QUOTES = """const done = arguments[arguments.length - 1];
const quotes = window.__editorBench.quotesOf(arguments[0]);
quotes.reduce((saved, quote) => saved.then(() => window.__RUDI_BRIDGE__.invoke('save_quote', {quote})),
              Promise.resolve()).then(() => done(null), (error) => done(String(error)));"""

QUOTE_ROW = """const [code] = arguments;
return [...document.querySelectorAll('.quote-row__code')].find((c) => c.textContent === code);"""


class EditorWindow:
    def __init__(self, driver):
        self.driver = driver

    def count(self, name):
        return self.driver.execute(f"return window.__editorBench.{name}.length")

    def wait_count(self, name, wanted):
        self.driver.wait_for(f"return window.__editorBench.{name}.length >= {wanted}", timeout=LONG_WAIT)
        return self.driver.execute(f"return window.__editorBench.{name}")

    def open_quote(self, size):
        title, code = self.driver.execute(
            "return [window.__editorBench.quoteTitle(arguments[0]), window.__editorBench.quoteCode(arguments[0])]",
            size)
        before = self.count("timings")
        self.driver.execute("window.__editorBench.expectQuote('.quote-row', arguments[0], arguments[1])", title, size)
        self.driver.click(self.driver.element(QUOTE_ROW, code))
        return self.wait_count("timings", before + 1)[-1]

    def type_keys(self, count):
        title = self.driver.find(".title-field input")
        self.driver.click(title)
        self.driver.keys(title, END)
        before = self.count("keys")
        for index in range(count):
            self.driver.keys(title, TYPED[index % len(TYPED)], timeout=LONG_WAIT)
            self.wait_count("keys", before + index + 1)
        keys, work = self.driver.execute("return [window.__editorBench.keys, window.__editorBench.keyWork]")
        return keys[before:], work[before:]

    def open_dialog(self):
        before = self.count("timings")
        self.driver.execute("window.__editorBench.expectDialog('.header-actions .ghost-action')")
        self.driver.click_button("XLSX")
        timing = self.wait_count("timings", before + 1)[-1]
        self.driver.click_button("Cancel")
        self.driver.wait_for("return !document.querySelector('.export-dialog')")
        return timing


def sign_in(driver):
    driver.type_into(driver.field("input[autocomplete=username]"), USER["username"])
    driver.type_into(driver.field("input[autocomplete=current-password]"), USER["temporary_password"])
    driver.click_button("Login")
    driver.wait_for("return !!document.querySelector(\"input[placeholder='Temporary password']\")")
    for css, value in [("input[placeholder='Temporary password']", USER["temporary_password"]),
                       ("input[placeholder='At least 8 characters']", "bench-lasting-1"),
                       ("input[placeholder='Repeat new password']", "bench-lasting-1")]:
        driver.type_into(driver.field(css), value)
    driver.click_button("Change Password")
    driver.wait_for("const s = document.querySelector('.sidebar-status'); "
                    "return s && /Sync: synced/.test(s.textContent)", timeout=120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--keys", type=int, default=36)
    parser.add_argument("--opens", type=int, default=3)
    parser.add_argument("--dialogs", type=int, default=5)
    parser.add_argument("sizes", nargs="*", type=int, default=[10, 100, 1000, 3000])
    options = parser.parse_args()
    with open(os.path.join(HERE, "editor_probe.js")) as probe_file:
        probe = probe_file.read()

    folders = Folders()
    try:
        backend = Backend(options.port, os.path.join(folders.root, "backend"), [USER])
        try:
            driver = start(options.app, folders, folders.root)
            try:
                driver.wait_for("return !!document.querySelector('.auth-submit')", timeout=60)
                driver.execute(probe)
                failure = driver.execute_async(SAVE_QUOTES, options.sizes, timeout=LONG_WAIT)
                if failure:
                    sys.exit(f"save_quote failed: {failure}")
                sign_in(driver)
                window = EditorWindow(driver)
                print("WebKitGTK window, desktop mode, 1440 x 900")
                print("items   per key (median, max, page work)   open quote   open export dialog   (ms)")
                for size in options.sizes:
                    opens = []
                    for _ in range(options.opens):
                        window.open_quote(1)
                        opens.append(window.open_quote(size))
                    keys, work = window.type_keys(options.keys)
                    dialogs = [window.open_dialog() for _ in range(options.dialogs)]
                    print(f"{size:5d}   {statistics.median(keys):8.1f} {max(keys):8.1f} {statistics.median(work):8.1f}        "
                          f"{statistics.median(opens):7.0f}      {statistics.median(dialogs):8.1f}", flush=True)
            finally:
                driver.quit()
        finally:
            backend.stop()
    finally:
        folders.remove()

if __name__ == "__main__":
    main()
