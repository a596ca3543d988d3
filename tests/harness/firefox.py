"""Debian's Firefox ESR, headless, driven over its own WebDriver BiDi, with the same calls as
browser.py's Chromium: pages opened, scripts run in them, real input, screenshots. One fresh
profile per browser; everything it starts ends with it, even when the test process is killed.

The BiDi client is this file's own: selenium reaches Firefox through geckodriver alone, which
Debian does not package, and its BiDi support (4.8) is for its own Firefox sessions. The
socket under it is Debian's python3-websocket (websocket-client), for /usr/bin/python3 (see
browser.py)."""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import harness.debian  # noqa: F401  (before websocket)
import websocket

from harness.browser import PROBE, Browser, WebDriverError
from harness.browser import _WATCHER as WATCHER

FIREFOX = "/usr/bin/firefox-esr"

# A quiet profile for tests: nothing asked, nothing fetched from elsewhere, full screen and
# its transitions at once.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.normandy.enabled": False,
    "app.update.disabledForTesting": True,
    "messaging-system.rsexperimentloader.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "network.connectivity-service.enabled": False,
    "network.captive-portal-service.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
    "full-screen-api.warning.timeout": 0,
    "full-screen-api.allow-trusted-requests-only": True,
    "dom.disable_open_during_load": False,
}


class Firefox:
    name = "firefox"

    def __init__(self, preferences=None, scripts=(), width=1024, height=768, probe=True):
        """preferences: more of the profile's settings; scripts: more sources to run in every
        page before its own, after the probe."""
        self.profile = tempfile.mkdtemp(prefix="orvane-firefox.")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for key, value in {**PREFERENCES, **(preferences or {})}.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        self.watcher = subprocess.Popen([sys.executable, "-c", WATCHER, str(self.process.pid)],
                                        stdin=subprocess.PIPE, start_new_session=True)
        self.socket = None
        self.next_id = 0
        self.replies = {}
        self.replied = threading.Condition()
        self.events = []  # (method, params) of the events subscribed to, as they came
        try:
            # No Origin: Firefox refuses a connection that names a page as its origin.
            self.socket = websocket.create_connection(self._listening_address() + "/session",
                                                      timeout=30, suppress_origin=True)
            self.socket.settimeout(None)
            self.reader = threading.Thread(target=self._read_all, daemon=True)
            self.reader.start()
            self.send("session.new", {"capabilities": {"alwaysMatch": {
                "acceptInsecureCerts": False, "unhandledPromptBehavior": {"default": "ignore"}}}})
            self.send("session.subscribe", {"events": ["log.entryAdded"]})
            self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
            self.set_viewport(width, height)
            if probe:
                with open(PROBE) as f:
                    scripts = (f.read(), *scripts)
            for source in scripts:
                self.send("script.addPreloadScript",
                          {"functionDeclaration": "() => {\n" + source + "\n}"})
        except BaseException:
            self.close()
            raise

    def _listening_address(self):
        """Firefox says where its BiDi listens on its standard error."""
        deadline = time.monotonic() + 60
        seen = b""
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            seen += line
            found = re.search(rb"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                threading.Thread(target=self._drain, daemon=True).start()
                return found.group(1).decode()
        raise WebDriverError(f"Firefox did not start its BiDi: {seen[-500:]!r}")

    def _drain(self):
        for _ in iter(self.process.stderr.readline, b""):
            pass

    # --- BiDi -----------------------------------------------------------------------------------

    def _read_all(self):
        """Every message to _on_message as it comes (pings are answered by the socket), then
        None once the socket has closed."""
        try:
            while True:
                opcode, data = self.socket.recv_data()
                if opcode == websocket.ABNF.OPCODE_CLOSE:
                    break
                if opcode == websocket.ABNF.OPCODE_TEXT:
                    self._on_message(data.decode())
        except (OSError, websocket.WebSocketException):
            pass
        finally:
            self._on_message(None)

    def _on_message(self, text):
        with self.replied:
            if text is None:
                self.replies[None] = True
            else:
                message = json.loads(text)
                if "id" in message:
                    self.replies[message["id"]] = message
                else:
                    self.events.append((message.get("method"), message.get("params")))
            self.replied.notify_all()

    def send(self, method, params, timeout=900):
        with self.replied:
            self.next_id += 1
            number = self.next_id
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        with self.replied:
            while number not in self.replies:
                if None in self.replies or not self.replied.wait(deadline - time.monotonic()):
                    raise WebDriverError(f"{method}: no answer")
            reply = self.replies.pop(number)
        if reply.get("type") == "error":
            raise WebDriverError(f"{method}: {reply.get('error')}: {reply.get('message')}")
        return reply["result"]

    def _call(self, declaration, args):
        result = self.send("script.callFunction", {
            "functionDeclaration": declaration, "target": {"context": self.context},
            "arguments": [{"type": "string", "value": json.dumps(list(args))}],
            "awaitPromise": True, "userActivation": False})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise WebDriverError(f"script: {details.get('text')}")
        value = result["result"]
        return json.loads(value["value"]) if value.get("type") == "string" else None

    # --- the calls browser.py's Chromium has ----------------------------------------------------

    def open(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url,
                                               "wait": "complete"})

    def reload(self):
        self.send("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def js(self, script, *args):
        """Runs script as a function body in the page and returns its result."""
        return self._call("async function (args) { const value = await (function () {\n"
                          + script + "\n}).apply(null, JSON.parse(args));"
                          " return value === undefined ? null : JSON.stringify(value); }", args)

    def js_async(self, script, *args):
        """Runs script with its last argument the callback to call with the result."""
        return self._call("function (args) { return new Promise((resolve, reject) => {"
                          " const list = JSON.parse(args);"
                          " list.push((value) => resolve(value === undefined ? null"
                          " : JSON.stringify(value)));"
                          " try { (function () {\n" + script + "\n}).apply(null, list); }"
                          " catch (e) { reject(e); } }); }", args)

    def _node(self, css):
        result = self.send("script.evaluate", {
            "expression": f"document.querySelector({json.dumps(css)})",
            "target": {"context": self.context}, "awaitPromise": False})
        node = result.get("result", {})
        if node.get("type") != "node":
            raise WebDriverError(f"no element {css}")
        return {"sharedId": node["sharedId"]}

    def click_element(self, css):
        node = self._node(css)
        self.send("script.callFunction", {
            "functionDeclaration": "(e) => e.scrollIntoView({block: 'center'})",
            "target": {"context": self.context}, "arguments": [node], "awaitPromise": False})
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": [{"type": "pointerMove", "x": 0, "y": 0,
                                   "origin": {"type": "element", "element": node}},
                                  {"type": "pointerDown", "button": 0},
                                  {"type": "pointerUp", "button": 0}]})

    def send_file(self, css, path):
        self.send("input.setFiles", {"context": self.context, "element": self._node(css),
                                     "files": [path]})

    def displayed(self, css):
        return self.js("const e = document.querySelector(arguments[0]);"
                       "return !!e && e.getClientRects().length > 0"
                       " && getComputedStyle(e).visibility !== 'hidden'", css)

    def actions(self, *sources):
        self.send("input.performActions", {"context": self.context, "actions": list(sources)})
        self.send("input.releaseActions", {"context": self.context})

    # Keys and the mouse as Chromium's: WebDriver's actions, which BiDi takes alike.
    press_key = Browser.press_key
    mouse = Browser.mouse

    def screenshot_png(self):
        return base64.b64decode(self.send("browsingContext.captureScreenshot",
                                          {"context": self.context})["data"])

    def window(self):
        return self.context

    def new_tab(self):
        return self.send("browsingContext.create", {"type": "tab"})["context"]

    def switch_to(self, handle):
        self.send("browsingContext.activate", {"context": handle})
        self.context = handle

    # --- what the cases set up the same way in both browsers ------------------------------------

    def set_viewport(self, width, height, ratio=None):
        params = {"context": self.context, "viewport": {"width": width, "height": height}}
        if ratio is not None:
            params["devicePixelRatio"] = ratio
        self.send("browsingContext.setViewport", params)

    def set_offline(self, offline):
        self.send("emulation.setNetworkConditions", {
            "networkConditions": {"type": "offline"} if offline else None,
            "contexts": [self.context]})

    def console_errors(self):
        """The errors the pages logged so far: console.error, uncaught exceptions, failed loads
        and refused content."""
        with self.replied:
            entries = [p for m, p in self.events if m == "log.entryAdded"]
        return [e.get("text") for e in entries if e.get("level") == "error"]

    # --- the end --------------------------------------------------------------------------------

    def close(self):
        if self.socket is not None:
            try:
                self.send("browser.close", {}, timeout=10)
            except (OSError, WebDriverError, websocket.WebSocketException):
                pass
            # The close handshake begun, not waited for: the reader is the one to read.
            try:
                self.socket.send_close()
            except (OSError, websocket.WebSocketException):
                pass
            self.socket.abort()
            self.reader.join(5)
            self.socket.shutdown()
            self.socket = None
        try:
            os.killpg(self.process.pid, 9)
        except OSError:
            pass
        self.process.wait()
        self.watcher.stdin.close()
        self.watcher.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
