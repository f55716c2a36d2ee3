"""The one driver of the real window (run inside with_xvfb.sh, which gives a private X screen and
D-Bus session): starts the program through WebKitGTK's WebKitWebDriver (a small W3C WebDriver
client, standard library only), finds elements, clicks them and types into them with real key
events; and, on the X side, finds windows, asks them to close and answers the save dialog, which
is outside the web view and so out of WebDriver's reach."""

import base64
import ctypes
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
WAIT = 60  # seconds; generous, since the test machine may be busy with parallel tests

# WebDriver key codes (W3C WebDriver, "Keyboard actions").
NO_MODIFIER, BACKSPACE, SHIFT, CONTROL = "\ue000", "\ue003", "\ue008", "\ue009"
END, LEFT, RIGHT = "\ue010", "\ue012", "\ue014"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


def app_environment(home, data_home):
    """The environment of a started program: private home and data folders."""
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_DATA_HOME": data_home, "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                "XDG_CONFIG_HOME": os.path.join(home, ".config"), "GSETTINGS_BACKEND": "memory"})
    env.pop("WEBKIT_DISABLE_COMPOSITING_MODE", None)
    env.pop("WEBKIT_DISABLE_DMABUF_RENDERER", None)
    return env


class Folders:
    """A private home and data folder for one program run (or several that share them)."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="rudi-window-")
        self.home = os.path.join(self.root, "home")
        self.data = os.path.join(self.root, "data")
        os.makedirs(self.home)
        os.makedirs(self.data)
        self.app_data = os.path.join(self.data, "com.rudi.quote")

    def env(self):
        return app_environment(self.home, self.data)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Driver:
    """One WebKitWebDriver process with one session on the program `binary`. With `artifacts`,
    a wait that runs out leaves a picture of the window there."""

    def __init__(self, binary, args, env, log, timeout=WAIT, artifacts=None):
        self.binary = binary
        self.artifacts = artifacts
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.port}"],
            env=env, stdout=log, stderr=subprocess.STDOUT)
        self.session = None
        deadline = time.monotonic() + WAIT
        while True:
            try:
                self._request("GET", "/status", timeout=2)
                break
            except (urllib.error.URLError, ConnectionError, OSError):
                if time.monotonic() > deadline:
                    self.quit()
                    raise WebDriverError("WebKitWebDriver did not start")
                time.sleep(0.05)
        capabilities = {"capabilities": {"alwaysMatch": {
            "browserName": "RUDI Quote",
            "webkitgtk:browserOptions": {"binary": binary, "args": args},
        }}}
        try:
            answer = self._request("POST", "/session", capabilities, timeout=timeout)
        except Exception:
            self.quit()
            raise
        self.session = answer["sessionId"]

    def _request(self, method, path, body=None, timeout=WAIT):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                answer = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as error:
            answer = json.loads(error.read() or b"{}")
            raise WebDriverError(answer.get("value", answer))
        return answer.get("value")

    def command(self, method, path, body=None, timeout=WAIT):
        return self._request(method, f"/session/{self.session}{path}", body, timeout)

    def pid(self):
        """The program's process, which the driver started."""
        found = subprocess.run(["pgrep", "-f", "-P", str(self.process.pid), self.binary],
                               capture_output=True, text=True, timeout=30).stdout.split()
        return int(found[0])

    # Reading the page

    def execute_async(self, script, *args, timeout=WAIT):
        """Runs `script` with a callback as its last argument and gives what it passed back."""
        return self.command("POST", "/execute/async", {"script": script, "args": list(args)}, timeout)

    def execute(self, script, *args):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def url(self):
        return self.command("GET", "/url")

    def navigate(self, url):
        return self.command("POST", "/url", {"url": url})

    def title(self):
        return self.command("GET", "/title")

    def window_rect(self):
        return self.command("GET", "/window/rect")

    def set_window_rect(self, width, height):
        return self.command("POST", "/window/rect", {"width": width, "height": height})

    def wait_for(self, script, *args, timeout=WAIT):
        """Runs `script` until it gives a true value, and gives that value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.execute(script, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                if self.artifacts:
                    self.screenshot(os.path.join(self.artifacts, f"timed-out-{time.monotonic_ns()}.png"))
                raise WebDriverError(f"timed out waiting for: {script} {args}")
            time.sleep(0.05)

    def text(self, css):
        return self.execute("const e = document.querySelector(arguments[0]); return e && e.textContent", css)

    def texts(self, css):
        return self.execute("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)", css)

    def wait_text(self, css, text):
        return self.wait_for(
            "const e = document.querySelector(arguments[0]); return !!e && e.textContent === arguments[1]", css, text)

    def value_of(self, element):
        return self.execute("return arguments[0].value", {ELEMENT: element})

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.command("GET", "/screenshot")))

    def screenshot_drawn(self, path):
        """A picture once the page has drawn what it last changed."""
        self.execute_async("const done = arguments[arguments.length - 1];"
                           "requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")
        self.screenshot(path)

    # Finding elements

    def find(self, css):
        found = self.command("POST", "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def element(self, script, *args):
        """The element that `script` gives, once it gives one."""
        return self.wait_for(script, *args)[ELEMENT]

    def field(self, css):
        return self.element("return document.querySelector(arguments[0])", css)

    def button(self, text, within="body"):
        return self.element("""const [scope, text] = arguments;
            const root = document.querySelector(scope);
            return root && [...root.querySelectorAll('button')].find(
              (b) => b.textContent.trim() === text && !b.disabled) || null;""", within, text)

    def labelled(self, label, within="body"):
        """The input inside the label element whose caption is `label`."""
        return self.element("""const [scope, label] = arguments;
            const root = document.querySelector(scope);
            const found = root && [...root.querySelectorAll('label')].find((l) =>
              [...l.querySelectorAll('span')].some((s) => s.textContent.trim() === label));
            return found ? found.querySelector('input') : null;""", within, label)

    # Acting on the page as a user: real clicks and real key strokes

    def click(self, element):
        return self.command("POST", f"/element/{element}/click", {})

    def click_button(self, text, within="body"):
        self.click(self.button(text, within))

    def click_css(self, css):
        self.click(self.field(css))

    def keys(self, element, text, timeout=30):
        """Sends `text` to the element as key strokes, in one call."""
        self.command("POST", f"/element/{element}/value", {"text": text}, timeout)

    def select_all(self, element):
        """Clicks the field and selects what it holds. WebKitWebDriver lets modifiers go only at
        the end of a call and drops printable keys that follow a modifier chord in the same
        call, so the selection is a call of its own."""
        self.click(element)
        self.keys(element, CONTROL + "a")

    def type_into(self, element, text):
        """Types `text` over what the field holds (an empty text deletes it)."""
        self.select_all(element)
        self.keys(element, text or BACKSPACE)

    def quit(self):
        if self.session:
            try:
                self._request("DELETE", f"/session/{self.session}", timeout=10)
            except Exception:
                pass
            self.session = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def start(binary, folders, logs, artifacts=None):
    """The program started on `folders` with its start page loaded; the driver's log goes to a
    file of its own in the folder `logs`."""
    os.makedirs(logs, exist_ok=True)
    with open(os.path.join(logs, f"driver-{time.monotonic_ns()}.log"), "w") as log:
        driver = Driver(binary, [], folders.env(), log, artifacts=artifacts)
    driver.wait_for("return document.readyState === 'complete' && location.href.startsWith('rudi://')")
    return driver


# The X side: windows by title or process, the close button, the save dialog

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=60)


def x_windows(title):
    return subprocess.run(["xdotool", "search", "--name", f"^{title}$"],
                          capture_output=True, text=True, timeout=30).stdout.split()


def x_window(title):
    ids = x_windows(title)
    if not ids:
        raise AssertionError(f"no X window titled {title}")
    return ids[0]


def visible_windows(driver):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(driver.pid())],
                          capture_output=True, text=True, timeout=30).stdout.split()


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def close_window(window):
    """Asks the window to close as a window manager does for its close button (WM_DELETE_WINDOW)."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise AssertionError("no X display")
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(display, int(window), False, 0, ctypes.byref(event)):
            raise AssertionError("the close request could not be sent")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


def save_dialog(driver, timeout=WAIT):
    """The X window of the program's save dialog, once it shows."""
    main = x_windows("RUDI Quote")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        dialogs = [w for w in visible_windows(driver) if w not in main]
        if dialogs:
            return dialogs[0]
        time.sleep(0.1)
    raise AssertionError("no save dialog showed")


def answer_save_dialog(driver, path=None, screenshot=None):
    """Accepts the save dialog, with the full path `path` typed into its name field when given;
    a picture of the whole screen with the dialog goes to `screenshot` when given. Keys go to
    the focused dialog as a keyboard's do; on a busy machine the first key strokes may reach
    a dialog that is not ready yet, so a dialog that stays open is answered once more."""
    dialog = save_dialog(driver)
    for attempt in range(3):
        xdotool("windowfocus", "--sync", dialog)
        if path is not None:
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "--delay", "20", path)
        if screenshot is not None and attempt == 0:
            subprocess.run(["import", "-window", "root", screenshot], check=False, timeout=60)
        xdotool("key", "Return")
        deadline = time.monotonic() + 20
        while dialog in visible_windows(driver) and time.monotonic() < deadline:
            time.sleep(0.2)
        if dialog not in visible_windows(driver):
            return
    if driver.artifacts:
        subprocess.run(["import", "-window", "root",
                        os.path.join(driver.artifacts, f"dialog-open-{time.monotonic_ns()}.png")],
                       check=False, timeout=60)
    raise AssertionError("the save dialog stayed open")


def cancel_save_dialog(dialog):
    """Cancels the save dialog `dialog` with the Escape key."""
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=False, timeout=10)
    xdotool("key", "Escape")
