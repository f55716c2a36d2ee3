"""What the end-to-end tests run against: the development backend on the port compiled into the
page, a stand-in update server, and the real window with the page driven like a user does."""

import datetime
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "shell"))
from webdriver import Driver, app_environment  # noqa: E402

BACKEND = os.path.join(HERE, "..", "backend", "server.py")
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
CTRL, BACKSPACE = "\ue009", "\ue003"
WAIT = 60  # seconds; generous, since the test machine may be busy with parallel tests


def utc_stamp(moment=None):
    """A time stamp in the page's own form: milliseconds and "Z"."""
    moment = moment or datetime.datetime.now(datetime.timezone.utc)
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + f"{moment.microsecond // 1000:03d}Z"


class Folders:
    """A private HOME, XDG_DATA_HOME and TMPDIR, shared by every start of the application."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="rudi-e2e-")
        self.home = os.path.join(self.root, "home")
        self.data = os.path.join(self.root, "data")
        self.tmp = os.path.join(self.root, "tmp")
        for folder in (self.home, self.data, self.tmp):
            os.makedirs(folder)
        self.app_data = os.path.join(self.data, "com.rudi.quote")

    def env(self):
        env = app_environment(self.home, self.data)
        env["TMPDIR"] = self.tmp
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Backend:
    """The development backend on 127.0.0.1:port, with its state in a folder of its own."""

    def __init__(self, port, state_dir, users, *extra):
        self.base = f"http://127.0.0.1:{port}/api"
        os.makedirs(state_dir, exist_ok=True)
        seed = os.path.join(state_dir, "seed.json")
        with open(seed, "w", encoding="utf-8") as out:
            json.dump({"users": users}, out)
        self.process = subprocess.Popen(
            ["/usr/bin/python3", BACKEND, "--state-dir", state_dir, "--port", str(port), "--seed", seed, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ready = self.process.stdout.readline().decode().strip()
        if ready != str(port):
            self.stop()
            raise AssertionError(f"the development backend did not start on port {port} "
                                 "(does another program listen there?)")

    def request(self, path, body=None, token=None):
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        request = urllib.request.Request(self.base + path, data=json.dumps(body or {}).encode(),
                                         headers=headers, method="POST")
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                return answer.status, json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as error:
            return error.code, json.loads(error.read() or b"null")

    def first_sign_in(self, username, temporary, permanent):
        """Signs in as another client would and sets the permanent password; gives the token."""
        status, answer = self.request("/auth/login", {"username": username, "password": temporary})
        assert status == 200, answer
        token = answer["access_token"]
        status, answer = self.request("/auth/change-password",
                                      {"current_password": temporary, "new_password": permanent}, token)
        assert status == 200, answer
        return token

    def sync(self, token, quotes=(), deleted=()):
        status, answer = self.request("/sync/quotes", {"quotes": list(quotes), "deleted_quotes": list(deleted)}, token)
        assert status == 200, answer
        return answer["quotes"]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self.process.stdout.close()


class UpdateServer:
    """Answers the update document with a manifest of our choosing (a wrong digest, say) and
    serves the installer it names, on the backend's port."""

    def __init__(self, port, manifest, installer):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                status = 200
                if self.path.startswith("/api/updates/windows/latest"):
                    body, kind = json.dumps(manifest).encode(), "application/json"
                elif self.path == "/api/updates/windows/download/" + manifest["filename"]:
                    body, kind = installer, "application/octet-stream"
                else:
                    status, body, kind = 404, b'{"detail":"Not Found"}', "application/json"
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class App:
    """The real window of the automation build, driven through WebKitWebDriver."""

    def __init__(self, binary, folders, artifacts):
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.log = open(os.path.join(artifacts, f"driver-{time.monotonic_ns()}.log"), "w")
        self.driver = Driver(binary, [], folders.env(), self.log, timeout=WAIT)
        self.wait("return document.readyState === 'complete' && location.href.startsWith('rudi://')")

    def quit(self):
        self.driver.quit()
        self.log.close()

    def pid(self):
        """The application process that the driver started."""
        found = subprocess.run(["pgrep", "-P", str(self.driver.process.pid)], capture_output=True, text=True)
        return int(found.stdout.split()[0])

    # Reading the page

    def run(self, script, *args):
        return self.driver.execute(script, *args)

    def run_async(self, script, *args):
        return self.driver.execute_async(script, *args, timeout=WAIT)

    def wait(self, script, *args, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while True:
            value = self.driver.execute(script, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                self.driver.screenshot(os.path.join(self.artifacts, f"timed-out-{time.monotonic_ns()}.png"))
                raise AssertionError(f"timed out waiting for: {script} {args}")
            time.sleep(0.1)

    def text(self, css):
        return self.run("const e = document.querySelector(arguments[0]); return e && e.textContent", css)

    def texts(self, css):
        return self.run("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)", css)

    def wait_text(self, css, text):
        return self.wait("const e = document.querySelector(arguments[0]); return !!e && e.textContent === arguments[1]",
                         css, text)

    def status_line(self):
        return self.text(".sidebar-status__line")

    def wait_status(self, text):
        """Waits until the sidebar's status line reads `text` (e.g. "Synced | Sync: synced")."""
        self.wait_text(".sidebar-status__line", text)

    def screenshot(self, name):
        self.run_async("const done = arguments[arguments.length - 1];"
                       "requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")
        self.driver.screenshot(os.path.join(self.artifacts, name + ".png"))

    # Acting on the page as a user: real clicks and real key strokes

    def element(self, script, *args):
        found = self.wait(script, *args)
        return found[ELEMENT]

    def button(self, text, within="body"):
        return self.element("""const [scope, text] = arguments;
            const root = document.querySelector(scope);
            return root && [...root.querySelectorAll('button')].find(
              (b) => b.textContent.trim() === text && !b.disabled) || null;""", within, text)

    def click(self, text, within="body"):
        self.driver.click(self.button(text, within))

    def click_css(self, css):
        self.driver.click(self.element("return document.querySelector(arguments[0])", css))

    def field(self, css):
        return self.element("return document.querySelector(arguments[0])", css)

    def labelled(self, label, within="body"):
        """The input inside the label element whose caption is `label`."""
        return self.element("""const [scope, label] = arguments;
            const root = document.querySelector(scope);
            const found = root && [...root.querySelectorAll('label')].find((l) =>
              [...l.querySelectorAll('span')].some((s) => s.textContent.trim() === label));
            return found ? found.querySelector('input') : null;""", within, label)

    def keys(self, element, text):
        self.driver.command("POST", f"/element/{element}/value", {"text": text})

    def select_all(self, element):
        """Clicks the field and selects what it holds. Modifiers are let go only at the end of a
        call, so the selection is a call of its own."""
        self.driver.click(element)
        self.keys(element, CTRL + "a")

    def type_into(self, element, text):
        """Types `text` over what the field holds (an empty text deletes it)."""
        self.select_all(element)
        self.keys(element, text or BACKSPACE)

    def value_of(self, element):
        return self.run("return arguments[0].value", {ELEMENT: element})


def visible_windows(app):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid())],
                          capture_output=True, text=True, timeout=30).stdout.split()


def save_dialog(app, timeout=WAIT):
    """The X window of the application's save dialog, once it shows."""
    main = subprocess.run(["xdotool", "search", "--name", "^RUDI Quote$"],
                          capture_output=True, text=True, timeout=30).stdout.split()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        dialogs = [w for w in visible_windows(app) if w not in main]
        if dialogs:
            return dialogs[0]
        time.sleep(0.2)
    raise AssertionError("no save dialog showed")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=60)


def answer_save_dialog(app, path=None, screenshot=None):
    """Accepts the save dialog, with the full path `path` typed into its name field when given;
    a picture of the whole screen with the dialog goes to `screenshot` when given. Keys go to
    the focused dialog as a keyboard's do; on a busy machine the first key strokes may reach
    a dialog that is not ready yet, so a dialog that stays open is answered once more."""
    dialog = save_dialog(app)
    for attempt in range(3):
        xdotool("windowfocus", "--sync", dialog)
        if path is not None:
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "--delay", "20", path)
        if screenshot is not None and attempt == 0:
            subprocess.run(["import", "-window", "root", screenshot], check=False, timeout=60)
        xdotool("key", "Return")
        deadline = time.monotonic() + 20
        while dialog in visible_windows(app) and time.monotonic() < deadline:
            time.sleep(0.2)
        if dialog not in visible_windows(app):
            return
    subprocess.run(["import", "-window", "root", os.path.join(app.artifacts, f"dialog-open-{time.monotonic_ns()}.png")],
                   check=False, timeout=60)
    raise AssertionError("the save dialog stayed open")


def read_workbook(path):
    """Every cell text of the workbook as openpyxl reads it, one list per sheet."""
    script = ("import json, sys, openpyxl\n"
              "book = openpyxl.load_workbook(sys.argv[1])\n"
              "print(json.dumps({s.title: [str(c.value) for row in s.iter_rows() for c in row if c.value is not None]"
              " for s in book.worksheets}))\n")
    ran = subprocess.run(["/usr/bin/python3", "-c", script, path], capture_output=True, text=True, timeout=60)
    assert ran.returncode == 0, ran.stderr
    return json.loads(ran.stdout)


def check_pdf(path):
    """qpdf's structural check and the text that pdftotext reads."""
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True, timeout=60)
    assert checked.returncode == 0, checked.stdout + checked.stderr
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, timeout=60)
    assert text.returncode == 0, text.stderr
    return text.stdout

