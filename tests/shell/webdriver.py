"""A small W3C WebDriver client (standard library only) for WebKitGTK's WebKitWebDriver."""

import base64
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


class Driver:
    """One WebKitWebDriver process with one session on the program `binary`."""

    def __init__(self, binary, args, env, log, timeout=60):
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.port}"],
            env=env, stdout=log, stderr=subprocess.STDOUT)
        self.session = None
        deadline = time.monotonic() + 10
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

    def _request(self, method, path, body=None, timeout=30):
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

    def command(self, method, path, body=None, timeout=30):
        return self._request(method, f"/session/{self.session}{path}", body, timeout)

    def execute_async(self, script, *args, timeout=30):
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

    def find(self, css):
        found = self.command("POST", "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def click(self, element):
        return self.command("POST", f"/element/{element}/click", {})

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.command("GET", "/screenshot")))

    def wait_for(self, script, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            value = self.execute(script)
            if value:
                return value
            if time.monotonic() > deadline:
                raise WebDriverError(f"timed out waiting for: {script}")
            time.sleep(0.05)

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


def app_environment(home, data_home):
    """The environment of a started program: private home and data folders."""
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_DATA_HOME": data_home, "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                "XDG_CONFIG_HOME": os.path.join(home, ".config"), "GSETTINGS_BACKEND": "memory"})
    env.pop("WEBKIT_DISABLE_COMPOSITING_MODE", None)
    env.pop("WEBKIT_DISABLE_DMABUF_RENDERER", None)
    return env
