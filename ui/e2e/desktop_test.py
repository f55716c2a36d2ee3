"""The page in the real desktop window: the update gate asks the back end, and sign-in, the
forced password change and the first synchronisation reach the development backend through
the relay.

Run as: desktop_test.py --app RUDI_QUOTE_AUTOMATION --port PORT (inside xvfb-run and
dbus-run-session). PORT is the one of the backend base URL compiled into the page.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "shell"))
from webdriver import Driver, app_environment  # noqa: E402

OPTIONS = None
BACKEND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "backend", "server.py")
SEED = os.path.join(os.path.dirname(BACKEND), "seed.json")

# React reads typed text from input events, so set the value the way typing does.
FILL = """const [css, value] = arguments;
const input = document.querySelector(css);
Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
input.dispatchEvent(new Event('input', {bubbles: true}));"""

FACTS = """return Object.fromEntries([...document.querySelectorAll('.update-facts dt')]
  .map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));"""

CLICK_BUTTON = """const [text] = arguments;
const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
button.click();"""


class DesktopWindow(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="rudi-ui-desktop-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def start_backend(self, *extra):
        state = os.path.join(self.root, "backend")
        backend = subprocess.Popen(
            ["/usr/bin/python3", BACKEND, "--state-dir", state, "--port", str(OPTIONS.port), "--seed", SEED, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(backend.stderr.close)
        self.addCleanup(backend.stdout.close)
        self.addCleanup(backend.wait)
        self.addCleanup(backend.terminate)
        port = backend.stdout.readline().strip()
        if port != str(OPTIONS.port):
            self.fail(f"the development backend did not start on port {OPTIONS.port} "
                      f"(is another one running there?): {backend.stderr.read()[-500:]}")

    def start_window(self):
        home = os.path.join(self.root, "home")
        data = os.path.join(self.root, "data")
        os.makedirs(home)
        os.makedirs(data)
        with open(os.path.join(self.root, "driver.log"), "w") as log:
            driver = Driver(OPTIONS.app, [], app_environment(home, data), log)
        self.addCleanup(driver.quit)
        return driver

    def test_signs_in_through_the_relay_when_no_update_is_offered(self):
        self.start_backend()
        window = self.start_window()
        window.wait_for("return !!document.querySelector('.auth-submit')", timeout=30)
        window.execute(FILL, "input[autocomplete=username]", "estimator")
        window.execute(FILL, "input[autocomplete=current-password]", "Estimator-Temp-2026")
        window.execute(CLICK_BUTTON, "Login")
        copy = window.wait_for("const c = document.querySelector('.auth-copy'); return c && c.textContent")
        self.assertEqual(copy, "Quote Estimator, set a permanent password before opening RUDI Quote.")
        for css, value in [("input[placeholder='Temporary password']", "Estimator-Temp-2026"),
                           ("input[placeholder='At least 8 characters']", "Estimator-Lasting-1"),
                           ("input[placeholder='Repeat new password']", "Estimator-Lasting-1")]:
            window.execute(FILL, css, value)
        window.execute(CLICK_BUTTON, "Change Password")
        status = window.wait_for(
            "const s = document.querySelector('.sidebar-status'); return s && /Sync: /.test(s.textContent) "
            "&& !/Sync: syncing/.test(s.textContent) && s.textContent", timeout=20)
        self.assertIn("Synced | Sync: synced", status)

    def test_update_gate_shows_what_the_back_end_offers(self):
        installer = os.path.join(self.root, "rudi-quote-0.2.0-setup.sh")
        with open(installer, "w") as out:
            out.write("#!/bin/sh\n")
        self.start_backend("--installer", installer, "--installer-version", "0.2.0",
                           "--release-notes", "Faster exports")
        window = self.start_window()
        window.wait_for("return !!document.querySelector('.update-copy')", timeout=30)
        self.assertEqual(window.execute("return document.querySelector('.update-card h1').textContent"),
                         "RUDI Quote 0.2.0")
        self.assertEqual(window.execute("return document.querySelector('.update-copy').textContent"),
                         "Faster exports")
        facts = window.execute(FACTS)
        self.assertEqual(facts["Endpoint"], f"http://127.0.0.1:{OPTIONS.port}/api")
        self.assertEqual(facts["HTTP"], "200")
        self.assertEqual(facts["Manifest"], "0.2.0")
        self.assertEqual(facts["Decision"], "update_available")
        self.assertEqual(facts["Current"], "0.1.14")
        window.execute(CLICK_BUTTON, "Skip")
        window.wait_for("return !!document.querySelector('.auth-submit')")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--port", type=int, required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
