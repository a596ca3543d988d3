"""Debian's Chromium, headless, driven by chromedriver over WebDriver's plain HTTP, with the
DevTools protocol's commands passed through it. One fresh profile per browser; everything it
starts ends with it, even when the test process is killed."""

import base64
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

CHROMIUM = "/usr/lib/chromium/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "probe.js")

# Ends chromedriver's process group, and so the browser, once the test process's end closes
# the pipe: the test may be killed by ctest's timeout before it can do so itself.
_WATCHER = ("import os, signal, sys\n"
            "sys.stdin.read()\n"
            "try:\n    os.killpg(int(sys.argv[1]), signal.SIGKILL)\n"
            "except OSError:\n    pass\n")


class WebDriverError(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    name = "chromium"

    def __init__(self, extra_args=(), scripts=(), width=1024, height=768, options=None,
                 probe=True, capabilities=None):
        """scripts: more sources to run in every page before its own, after the probe (none
        without probe); options: more of chromedriver's goog:chromeOptions; capabilities: more
        of the session's."""
        self.profile = tempfile.mkdtemp(prefix="orvane-chromium.")
        port = free_port()
        self.driver = subprocess.Popen([CHROMEDRIVER, f"--port={port}"], start_new_session=True,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.watcher = subprocess.Popen([sys.executable, "-c", _WATCHER, str(self.driver.pid)],
                                        stdin=subprocess.PIPE, start_new_session=True)
        self.base = f"http://127.0.0.1:{port}"
        self.session = None
        try:
            self._wait_for_driver()
            args = ["--headless=new", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--force-color-profile=srgb", "--hide-scrollbars",
                    f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                    *extra_args]
            if os.geteuid() == 0:
                args.append("--no-sandbox")
            options = {"binary": CHROMIUM, "args": args, **(options or {})}
            caps = {"capabilities": {"alwaysMatch": {"goog:chromeOptions": options,
                                                     **(capabilities or {})}}}
            self.session = self._request("POST", "/session", caps)["sessionId"]
            self.command("POST", "/timeouts", {"script": 600_000})
            if "mobileEmulation" not in options:  # which sets the viewport itself
                self._fit_viewport(width, height)
            # The probe watches the page from the first script on: its frames, timers, captures.
            with open(PROBE) as f:
                for source in ((f.read(),) if probe else ()) + tuple(scripts):
                    self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source})
        except BaseException:
            self.close()
            raise

    def _fit_viewport(self, width, height):
        """The window made so large that the page gets width x height, its own frame aside."""
        self.open("about:blank")
        inner_width, inner_height = self.js("return [innerWidth, innerHeight]")
        rect = self.command("GET", "/window/rect")
        self.command("POST", "/window/rect", {"width": rect["width"] + width - inner_width,
                                              "height": rect["height"] + height - inner_height})

    # --- WebDriver ------------------------------------------------------------------------------

    def _wait_for_driver(self):
        deadline = time.monotonic() + 30
        while True:
            try:
                self._request("GET", "/status")
                return
            except (OSError, WebDriverError):
                if time.monotonic() > deadline or self.driver.poll() is not None:
                    raise
                time.sleep(0.05)

    def _request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=900) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as e:
            raise WebDriverError(f"{method} {path}: {e.read()[:500]!r}") from None

    def command(self, method, path, body=None):
        return self._request(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self.command("POST", "/url", {"url": url})

    def reload(self):
        self.command("POST", "/refresh", {})

    def js(self, script, *args):
        """Runs script as a function body in the page and returns its result."""
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def js_async(self, script, *args):
        """Runs script with its last argument the callback to call with the result."""
        return self.command("POST", "/execute/async", {"script": script, "args": list(args)})

    def cdp(self, command, params=None):
        return self.command("POST", "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def element(self, css):
        found = self.command("POST", "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def click_element(self, css):
        self.command("POST", f"/element/{self.element(css)}/click", {})

    def send_file(self, css, path):
        self.command("POST", f"/element/{self.element(css)}/value", {"text": path})

    def displayed(self, css):
        return self.command("GET", f"/element/{self.element(css)}/displayed")

    def actions(self, *sources):
        self.command("POST", "/actions", {"actions": list(sources)})
        self.command("DELETE", "/actions")

    def press_key(self, key):
        self.actions({"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]})

    def mouse(self, *steps):
        """Pointer actions: ("move", x, y), ("down",), ("up",) at viewport coordinates."""
        actions = []
        for step in steps:
            if step[0] == "move":
                actions.append({"type": "pointerMove", "duration": 50, "origin": "viewport",
                                "x": step[1], "y": step[2]})
            else:
                actions.append({"type": f"pointer{step[0].capitalize()}", "button": 0})
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": actions})

    def screenshot_png(self):
        return base64.b64decode(self.command("GET", "/screenshot"))

    def window(self):
        return self.command("GET", "/window")

    def new_tab(self):
        return self.command("POST", "/window/new", {"type": "tab"})["handle"]

    def switch_to(self, handle):
        self.command("POST", "/window", {"handle": handle})

    # --- the end --------------------------------------------------------------------------------

    def close(self):
        if self.session is not None:
            try:
                self._request("DELETE", f"/session/{self.session}")
            except (OSError, WebDriverError):
                pass
            self.session = None
        try:
            os.killpg(self.driver.pid, signal.SIGKILL)
        except OSError:
            pass
        self.driver.wait()
        self.watcher.stdin.close()
        self.watcher.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
