"""The real main window under Xvfb, driven through WebKitGTK's WebDriver.

Run as: test_shell_window.py --app RUDI_QUOTE_AUTOMATION --product RUDI_QUOTE --dist UI_DIST [--artifacts DIR]
(inside with_xvfb.sh).
"""

import argparse
import http.server
import json
import os
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver import (Folders, WebDriverError, cancel_save_dialog, close_window, free_port, save_dialog,  # noqa: E402
                    start, x_window)

OPTIONS = None
LOCAL_ORIGIN = "rudi://localhost/"
REFUSED = "invalid or missing invoke key"

# Calls the bridge from the page and hands back {ok: result} or {error: rejection, kind: typeof}.
INVOKE = """
const done = arguments[arguments.length - 1];
window.__RUDI_BRIDGE__.invoke(arguments[0], arguments[1]).then(
  (value) => done({ok: value}),
  (error) => done({error: error, kind: typeof error}));
"""

# Posts straight to the message channel, as a page without the bridge's key would.
POST_RAW = """
const done = arguments[arguments.length - 1];
window.webkit.messageHandlers.rudi.postMessage(arguments[0]).then(
  (value) => done({reply: value}), (error) => done({error: String(error)}));
"""


# Starts an export of quote arguments[0], whose save dialog then waits for an answer, and a
# list_quotes call: at once when arguments[1] is true, else when the page calls listLater().
EXPORT_THEN_LIST = """
window.settled = [];
const bridge = window.__RUDI_BRIDGE__;
bridge.invoke('export_quote_pdf', {id: arguments[0], documentType: 'boq'})
  .then((path) => settled.push('export:' + path), (error) => settled.push('export:' + error));
window.listLater = () =>
  bridge.invoke('list_quotes').then(() => settled.push('list'), () => settled.push('list failed'));
if (arguments[1]) listLater();
"""


def start_window(folders):
    return start(OPTIONS.app, folders, OPTIONS.logs)


class ReportServer:
    """An HTTP page on 127.0.0.1 that reports what it finds on its own global object."""

    PAGE = b"""<!doctype html><title>Product</title><script>
    const channel = !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.rudi);
    const report = (extra) => fetch('/report?bridge=' + typeof window.__RUDI_BRIDGE__ +
        '&flag=' + typeof window.__RUDI_DESKTOP__ + '&channel=' + channel + extra);
    if (channel) {
      window.webkit.messageHandlers.rudi.postMessage({cmd: 'create_quote', payload: {}, key: '00000000000000000000'})
        .then((answer) => report('&answer=' + encodeURIComponent(answer)),
              (error) => report('&answer=' + encodeURIComponent(String(error))));
    } else {
      report('');
    }
    </script>"""

    def __init__(self):
        self.reports = []
        self.arrived = threading.Event()
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                url = urllib.parse.urlparse(self.path)
                if url.path == "/report":
                    owner.reports.append(dict(urllib.parse.parse_qsl(url.query)))
                    owner.arrived.set()
                    body = b"ok"
                else:
                    body = ReportServer.PAGE
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/product"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def wait_report(self, timeout=30):
        if not self.arrived.wait(timeout):
            raise AssertionError("the page sent no report")
        self.arrived.clear()
        return self.reports.pop(0)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def worker_count(pid):
    """The threads of the process that its task runtime started (they carry the name below)."""
    count = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                count += comm.read().strip() == "rudi-worker"
        except OSError:
            pass  # the thread ended meanwhile (no such file, or no such process)
    return count


def has_ended(pid):
    """True once the process is gone or has exited and only waits to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def wait_until(condition, timeout):
    """Polls the condition until it holds or the bound runs out; gives its last value."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


class SilentServer:
    """A socket on 127.0.0.1 that takes connections (in the kernel) and never says a word."""

    def __init__(self, backlog=16):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(backlog)
        self.base_url = "http://127.0.0.1:%d/api" % self.socket.getsockname()[1]

    def wait_contacted(self, timeout=30):
        if not select.select([self.socket], [], [], timeout)[0]:
            raise AssertionError("no request reached the silent server")

    def close(self):
        self.socket.close()


class MainWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folders = Folders()
        cls.driver = start_window(cls.folders)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.folders.remove()

    def invoke(self, name, args=None):
        return self.driver.execute_async(INVOKE, name, {} if args is None else args)

    def test_window_title_size_and_minimum_size(self):
        window = x_window("RUDI Quote")
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  capture_output=True, text=True).stdout
        facts = dict(line.split("=", 1) for line in geometry.split())
        self.assertEqual((facts["WIDTH"], facts["HEIGHT"]), ("1440", "900"))
        hints = subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], capture_output=True, text=True).stdout
        self.assertIn("program specified minimum size: 1180 by 720", hints)
        self.assertNotIn("maximum size", hints)
        # Asked to shrink below the minimum, the window stops at it.
        self.driver.set_window_rect(800, 600)
        rect = self.driver.window_rect()
        self.assertEqual((rect["width"], rect["height"]), (1180, 720))
        self.driver.set_window_rect(1600, 1000)
        rect = self.driver.window_rect()
        self.assertEqual((rect["width"], rect["height"]), (1600, 1000))
        self.driver.set_window_rect(1440, 900)

    def test_start_page_comes_from_the_embedded_assets(self):
        self.assertEqual(self.driver.url(), LOCAL_ORIGIN + "index.html")
        self.assertEqual(self.driver.title(), "RUDI Quote")
        served = self.driver.execute_async("""
            const done = arguments[arguments.length - 1];
            const read = (path) => fetch(path).then(async (r) =>
                ({path, type: r.headers.get('Content-Type'), policy: r.headers.get('Content-Security-Policy'),
                  body: await r.text()}));
            Promise.all(arguments[0].map(read)).then(done, (e) => done(String(e)));
            """, ["/", "/index.html", "/no/such/page", "/" + self.asset("css"),
                  "/%61ssets/" + self.asset("css").split("/", 1)[1] + "/"])
        with open(os.path.join(OPTIONS.dist, "index.html"), encoding="utf-8") as f:
            start_page = f.read()
        for answer in served[:3]:
            self.assertEqual(answer["body"], start_page, answer["path"])
            self.assertTrue(answer["type"].startswith("text/html"), answer)
            self.assertIsNone(answer["policy"], answer["path"])
        with open(os.path.join(OPTIONS.dist, self.asset("css")), encoding="utf-8") as f:
            style_sheet = f.read()
        # The style sheet, also by a percent-encoded path with a trailing "/".
        for answer in served[3:]:
            self.assertEqual(answer["body"], style_sheet, answer["path"])
            self.assertTrue(answer["type"].startswith("text/css"), answer)
        # The bundle ran (module script with crossorigin) and drew into #root.
        self.driver.wait_for("return document.getElementById('root').childElementCount > 0")
        if OPTIONS.artifacts:
            os.makedirs(OPTIONS.artifacts, exist_ok=True)
            self.driver.screenshot_drawn(os.path.join(OPTIONS.artifacts, "start-page.png"))

    def asset(self, extension):
        names = os.listdir(os.path.join(OPTIONS.dist, "assets"))
        return "assets/" + next(n for n in names if n.startswith("index-") and n.endswith("." + extension))

    def test_bridge_calls_reach_the_commands_and_settle(self):
        self.assertEqual(self.invoke("list_quotes"), {"ok": []})
        created = self.invoke("create_quote")["ok"]
        self.assertEqual(created["title"], "Untitled Quote")
        listed = self.invoke("list_quotes")["ok"]
        self.assertIn(created["id"], [row["id"] for row in listed])
        self.assertEqual(self.invoke("delete_quote", {"id": created["id"]}), {"ok": None})
        # Overlapping calls each settle with their own answer.
        both = self.driver.execute_async("""
            const done = arguments[arguments.length - 1];
            const bridge = window.__RUDI_BRIDGE__;
            Promise.allSettled([bridge.invoke('list_deleted_quotes'), bridge.invoke('get_quote', {id: 'x'})])
              .then((r) => done(r.map((s) => s.status + ':' + (s.status === 'fulfilled' ? s.value.length : s.reason))));
            """)
        self.assertEqual(both[1], "rejected:Query returned no rows")
        self.assertTrue(both[0].startswith("fulfilled:"))

    def test_a_series_sent_at_once_stops_at_its_first_failure(self):
        def quote(id):
            return {"id": id, "title": id, "code": "", "currency": "AED", "createdAt": "2026-01-01T00:00:00Z",
                    "updatedAt": "2026-01-01T00:00:00Z", "sections": []}
        answers = self.driver.execute_async("""
            const done = arguments[arguments.length - 1];
            const quotes = arguments[0];
            const bridge = window.__RUDI_BRIDGE__;
            const apply = (quote, series) => bridge.invoke('apply_remote_quote', {quote}, series && {series});
            Promise.allSettled([
              apply(quotes[0], 'series-a'), apply({id: 'broken'}, 'series-a'), apply(quotes[1], 'series-a'),
              apply(quotes[2], 'series-b'), apply(quotes[3]),
            ]).then((r) => done(r.map((s) => s.status === 'fulfilled' ? 'ok' : s.reason)));
            """, [quote("series-1"), quote("series-2"), quote("series-3"), quote("series-4")])
        self.assertEqual(answers, ["ok", "invalid args `quote` for command `apply_remote_quote`: missing field `title`",
                                   "Not run: an earlier call of its series failed", "ok", "ok"])
        stored = [row["id"] for row in self.invoke("list_quotes")["ok"]]
        self.assertEqual(sorted(id for id in stored if id.startswith("series-")), ["series-1", "series-3", "series-4"])
        for id in ("series-1", "series-3", "series-4"):
            self.invoke("delete_quote", {"id": id})

    def test_network_commands_answer_from_the_runtime(self):
        closed = free_port()
        answer = self.invoke("check_update_manifest",
                             {"apiBaseUrl": f"http://127.0.0.1:{closed}/api", "currentVersion": "0.1.14"})
        self.assertEqual(answer["kind"], "string")
        self.assertTrue(answer["error"])

    def test_calls_during_a_save_dialog_wait_for_it(self):
        quote = self.invoke("create_quote")["ok"]
        self.driver.execute(EXPORT_THEN_LIST, quote["id"], True)
        dialog = save_dialog(self.driver)
        self.assertEqual(self.driver.execute("return settled"), [])
        self.cancel_and_expect_the_export_first(dialog, quote)

    def test_a_call_made_late_in_a_long_save_dialog_still_answers_after_the_export(self):
        # The export's answer comes after WebKit may have dropped its message's script context,
        # the later call's well before: the answers still reach the page in the calls' order.
        quote = self.invoke("create_quote")["ok"]
        started = time.monotonic()
        self.driver.execute(EXPORT_THEN_LIST, quote["id"], False)
        dialog = save_dialog(self.driver)
        time.sleep(max(0.0, started + 3 - time.monotonic()))
        self.driver.execute("window.listLater()")
        time.sleep(max(0.0, started + 6.5 - time.monotonic()))
        self.assertEqual(self.driver.execute("return settled"), [])
        self.cancel_and_expect_the_export_first(dialog, quote)

    def cancel_and_expect_the_export_first(self, dialog, quote):
        cancel_save_dialog(dialog)
        self.driver.wait_for("return settled.length === 2")
        self.assertEqual(self.driver.execute("return settled"), ["export:Export cancelled", "list"])
        self.invoke("delete_quote", {"id": quote["id"]})

    def test_failures_reject_with_plain_strings(self):
        cases = [
            ("get_quote", {}, "invalid args `id` for command `get_quote`: command get_quote missing required key id"),
            ("get_quote", {"id": 5}, "invalid args `id` for command `get_quote`: invalid type: integer `5`, expected a string"),
            ("get_quotes", {}, "Command get_quotes not found"),
            ("Get_Quote", {}, "Command Get_Quote not found"),
        ]
        for name, args, message in cases:
            with self.subTest(name=name, args=args):
                self.assertEqual(self.invoke(name, args), {"error": message, "kind": "string"})

    def test_raw_bytes_reach_the_command_layer_as_a_bytes_payload(self):
        answer = self.driver.execute_async("""
            const done = arguments[arguments.length - 1];
            window.__RUDI_BRIDGE__.invoke('get_quote', new Uint8Array([1, 2, 3])).then(
              (v) => done({ok: v}), (e) => done({error: e}));""")
        self.assertEqual(answer, {"error": "invalid args `id` for command `get_quote`: command get_quote expected a "
                                           "value for key id but the IPC call used a bytes payload"})

    def test_messages_without_this_runs_key_are_refused(self):
        before = len(self.invoke("list_quotes")["ok"])
        messages = [
            {"cmd": "create_quote", "payload": {}},
            {"cmd": "create_quote", "payload": {}, "key": "0123456789abcdefghij"},
            {"cmd": "create_quote", "payload": {}, "key": ""},
            {"cmd": "create_quote", "payload": {}, "key": 12345},
        ]
        for message in messages:
            with self.subTest(message=message):
                answer = self.driver.execute_async(POST_RAW, message)
                self.assertEqual(json.loads(answer["reply"]), {"ok": False, "error": REFUSED})
        self.assertEqual(len(self.invoke("list_quotes")["ok"]), before)

    def test_file_urls_never_replace_the_page(self):
        # A file dropped on the window would load its file URL; the shell keeps the page.
        # The refused load never finishes, so the driver gives up waiting for it soon.
        self.driver.command("POST", "/timeouts", {"pageLoad": 2000})
        try:
            self.driver.navigate("file:///etc/hostname")
        except WebDriverError:
            pass
        finally:
            self.driver.command("POST", "/timeouts", {"pageLoad": 300000})
        self.assertEqual(self.driver.url(), LOCAL_ORIGIN + "index.html")
        self.assertEqual(self.invoke("list_deleted_quotes").keys(), {"ok"})

    def test_the_key_is_not_on_the_page(self):
        facts = self.driver.execute("""
            return {names: Object.getOwnPropertyNames(window.__RUDI_BRIDGE__),
                    frozen: Object.isFrozen(window.__RUDI_BRIDGE__),
                    flag: window.__RUDI_DESKTOP__,
                    flagWritable: Object.getOwnPropertyDescriptor(window, '__RUDI_DESKTOP__').writable};""")
        self.assertEqual(facts, {"names": ["invoke"], "frozen": True, "flag": True, "flagWritable": False})

    def test_product_link_window_has_no_bridge(self):
        server = ReportServer()
        try:
            self.driver.execute("""
                const button = document.createElement('button');
                button.id = 'open-product-link';
                button.textContent = 'open';
                button.style = 'position:fixed;left:10px;top:10px;z-index:99999;width:120px;height:40px';
                button.onclick = () => window.open(arguments[0], '_blank', 'noopener,noreferrer');
                document.body.append(button);""", server.url)
            self.driver.click(self.driver.find("#open-product-link"))
            report = server.wait_report()
            self.assertEqual(report, {"bridge": "undefined", "flag": "undefined", "channel": "false"})
            self.assertEqual(self.driver.url(), LOCAL_ORIGIN + "index.html")
            # The link opened in a window of its own, titled by its page.
            x_window("Product")
        finally:
            self.driver.execute("document.getElementById('open-product-link')?.remove()")
            server.close()


class OtherOriginInMainWindow(unittest.TestCase):
    def test_another_origin_neither_sees_the_bridge_nor_reaches_a_command(self):
        folders = Folders()
        server = ReportServer()
        driver = start_window(folders)
        try:
            driver.navigate(server.url)
            report = server.wait_report()
            self.assertEqual(report["bridge"], "undefined")
            self.assertEqual(report["flag"], "undefined")
            if report["channel"] == "true":
                self.assertEqual(json.loads(report["answer"]), {"ok": False, "error": REFUSED})
            driver.navigate(LOCAL_ORIGIN)
            driver.wait_for("return document.readyState === 'complete'")
            self.assertEqual(driver.execute_async(INVOKE, "list_quotes", {}), {"ok": []})
        finally:
            driver.quit()
            server.close()
            folders.remove()


class Restart(unittest.TestCase):
    def test_local_storage_survives_a_restart(self):
        folders = Folders()
        try:
            driver = start_window(folders)
            try:
                driver.execute("localStorage.setItem('rudi-quote:last-username', 'alice')")
                self.assertEqual(driver.url().split("/")[2], "localhost")
            finally:
                driver.quit()
            driver = start_window(folders)
            try:
                self.assertEqual(driver.execute("return localStorage.getItem('rudi-quote:last-username')"), "alice")
            finally:
                driver.quit()
        finally:
            folders.remove()


# Sends api_request to the silent server arguments[1] times and keeps every settlement.
BURST = """
window.burst = [];
for (let i = 0; i < arguments[1]; i++) {
  window.__RUDI_BRIDGE__.invoke('api_request', {apiBaseUrl: arguments[0], method: 'GET', path: '/sync/quotes'})
    .then((value) => burst.push({i, ok: value}), (error) => burst.push({i, error}));
}
"""


class WindowClose(unittest.TestCase):
    def test_closing_the_window_ends_the_process_while_a_request_waits(self):
        folders = Folders()
        server = SilentServer()
        driver = start_window(folders)
        try:
            pid = driver.pid()
            driver.execute(BURST, server.base_url, 1)
            server.wait_contacted()
            close_window(x_window("RUDI Quote"))
            # The request would hold on for its 12-second time-out; the process may not wait.
            # It ends in well under a second; the bound leaves room for a very busy machine and
            # still tells that apart from waiting for the request.
            self.assertTrue(wait_until(lambda: has_ended(pid), 10.0), "the process outlived its window")
        finally:
            driver.quit()
            server.close()
            folders.remove()


class NetworkBurst(unittest.TestCase):
    COUNT = 300

    def test_every_call_of_a_burst_is_answered_and_its_threads_end(self):
        folders = Folders()
        server = SilentServer(backlog=self.COUNT + 16)
        driver = start_window(folders)
        try:
            pid = driver.pid()
            driver.execute(BURST, server.base_url, self.COUNT)
            # Every waiting call has a thread of its own, so none waits behind another.
            self.assertTrue(wait_until(lambda: worker_count(pid) >= self.COUNT, 60),
                            f"{worker_count(pid)} workers")
            driver.wait_for(f"return window.burst.length >= {self.COUNT}", timeout=60)
            burst = driver.execute("return window.burst")
            self.assertEqual(sorted(answer["i"] for answer in burst), list(range(self.COUNT)))
            # Each answer comes after the 12 s time-out, past the ten idle seconds after which
            # WebKit replaces the script context that its replies are made in.
            for answer in burst:
                self.assertRegex(answer.get("error", ""),
                                 r"^Could not reach RUDI Quote backend at .+\(.*timed out.*\)$")
            self.assertTrue(wait_until(lambda: worker_count(pid) == 0, 60), f"{worker_count(pid)} workers")
            # The window still answers once its workers have gone.
            self.assertEqual(driver.execute_async(INVOKE, "list_quotes", {}), {"ok": []})
        finally:
            driver.quit()
            server.close()
            folders.remove()


class StartUpFailure(unittest.TestCase):
    def run_product(self, env, cwd=None):
        return subprocess.run([OPTIONS.product], env=env, cwd=cwd, capture_output=True, text=True, timeout=60)

    def test_unusable_data_folder_ends_start_up_in_the_set_up_step(self):
        folders = Folders()
        try:
            # The data folder's place is taken by a file: it cannot be created.
            with open(os.path.join(folders.data, "com.rudi.quote"), "w") as f:
                f.write("not a folder")
            ran = self.run_product(folders.env())
            self.assertNotEqual(ran.returncode, 0)
            self.assertRegex(ran.stderr, r"Failed to setup app: error encountered during setup hook: .+ \(os error \d+\)")
        finally:
            folders.remove()

    def test_no_known_data_folder_ends_start_up_with_unknown_path(self):
        folders = Folders()
        try:
            # A relative XDG_DATA_HOME counts as none; the web view's own data still goes to it,
            # inside the private folder, instead of the account's home from the user database.
            env = folders.env()
            del env["HOME"]
            env["XDG_DATA_HOME"] = "data"
            ran = self.run_product(env, cwd=folders.root)
            self.assertNotEqual(ran.returncode, 0)
            self.assertIn("Failed to setup app: error encountered during setup hook: unknown path", ran.stderr)
        finally:
            folders.remove()

    def test_no_display_ends_with_the_shell_error(self):
        folders = Folders()
        try:
            env = folders.env()
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
            ran = self.run_product(env)
            self.assertNotEqual(ran.returncode, 0)
            self.assertIn("error while running RUDI Quote: ", ran.stderr)
        finally:
            folders.remove()


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--product", required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--artifacts")
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.logs = OPTIONS.artifacts or tempfile.mkdtemp(prefix="rudi-shell-logs-")
    os.makedirs(OPTIONS.logs, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
