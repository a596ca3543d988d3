"""Debian's WebKitGTK: its MiniBrowser in automation mode on a private Xvfb, driven by
WebKitWebDriver over classic WebDriver (the same calls as browser.py's Chromium). WebDriver
has no way to put a script into every page before its own, so the page server puts the probe
(and the case's scripts) into each HTML page it serves: page_scripts says what. One fresh
profile (its own data and cache folders) per browser; everything it starts ends with it, even
when the test process is killed."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from harness.browser import _WATCHER as WATCHER
from harness.browser import PROBE, Browser, WebDriverError, free_port
from harness.xvfb import Xvfb

DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKit(Browser):
    name = "webkit"

    def __init__(self, scripts=(), width=1024, height=768, less_motion=False, probe=True):
        """scripts: more sources for every page, after the probe; less_motion: the desktop's
        animations off, which WebKitGTK reports as prefers-reduced-motion."""
        self.profile = tempfile.mkdtemp(prefix="orvane-webkit.")
        self.session = None
        self.driver = None
        self.xvfb = Xvfb(f"{width + 200}x{height + 200}x24")
        try:
            config = os.path.join(self.profile, "config")
            os.makedirs(os.path.join(config, "gtk-3.0"))
            with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
                f.write("[Settings]\ngtk-enable-animations = %d\n" % (0 if less_motion else 1))
            env = dict(os.environ, DISPLAY=self.xvfb.display, XDG_CONFIG_HOME=config,
                       XDG_DATA_HOME=os.path.join(self.profile, "data"),
                       XDG_CACHE_HOME=os.path.join(self.profile, "cache"),
                       HOME=self.profile, GTK_A11Y="none", NO_AT_BRIDGE="1")
            port = free_port()
            self.driver = subprocess.Popen([DRIVER, f"--port={port}"], env=env,
                                           start_new_session=True, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
            # The driver's group (the browser and its web processes) and the X server, which
            # has one of its own.
            self.watchers = [subprocess.Popen([sys.executable, "-c", WATCHER, str(pid)],
                                              stdin=subprocess.PIPE, start_new_session=True)
                             for pid in (self.driver.pid, self.xvfb.pid)]
            self.base = f"http://127.0.0.1:{port}"
            self._wait_for_driver()
            caps = {"capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": {
                "binary": MINIBROWSER, "args": ["--automation"]}}}}
            self.session = self._request("POST", "/session", caps)["sessionId"]
            self.command("POST", "/timeouts", {"script": 600_000})
            self._fit_viewport(width, height)
            with open(PROBE) as f:
                self.page_scripts = ((f.read(),) if probe else ()) + tuple(scripts)
        except BaseException:
            self.close()
            raise

    # --- what the cases set up alike in every browser --------------------------------------------

    def set_viewport(self, width, height, ratio=1):
        if ratio != 1:
            raise WebDriverError("WebKitWebDriver sets no device pixel ratio")
        self._fit_viewport(width, height)

    def _fit_viewport(self, width, height):
        """The window made so large that the page gets width x height, its own frame aside."""
        if self.command("GET", "/url") in ("", "about:blank"):
            self.open("about:blank")
        inner_width, inner_height = self.js("return [innerWidth, innerHeight]")
        rect = self.command("GET", "/window/rect")
        self.command("POST", "/window/rect", {"width": rect["width"] + width - inner_width,
                                              "height": rect["height"] + height - inner_height})

    def set_offline(self, offline):
        """WebDriver has no switch for the network: the cases' server stops answering for the
        page's files instead (see WebCase.go_offline)."""

    def console_errors(self):
        raise WebDriverError("WebKitWebDriver hands out no console log")

    def cdp(self, command, params=None):
        raise WebDriverError("WebKit has no DevTools protocol")

    # --- the end --------------------------------------------------------------------------------

    def close(self):
        if self.session is not None:
            try:
                self._request("DELETE", f"/session/{self.session}")
            except (OSError, WebDriverError):
                pass
            self.session = None
        if self.driver is not None:
            try:
                os.killpg(self.driver.pid, signal.SIGKILL)
            except OSError:
                pass
            self.driver.wait()
            self.driver = None
        self.xvfb.close()
        for watcher in getattr(self, "watchers", ()):
            watcher.stdin.close()
            watcher.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
