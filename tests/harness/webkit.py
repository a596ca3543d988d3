"""Debian's WebKitGTK: its MiniBrowser in automation mode on a private Xvfb, driven by
WebKitWebDriver through selenium (the same calls as browser.py's Chromium). WebDriver has no
way to put a script into every page before its own, so the page server puts the probe (and
the case's scripts) into each HTML page it serves: page_scripts says what. One fresh profile
(its own data and cache folders) per browser; everything it starts ends with it, even when the
test process is killed."""

import os
import shutil
import tempfile

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.remote.file_detector import UselessFileDetector
from selenium.webdriver.remote.webdriver import WebDriver as RemoteWebDriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

from harness.browser import PROBE, SCRIPT_TIMEOUT, Browser, GroupedService, WebDriverError
from harness.xvfb import Xvfb

DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKitDriverService(GroupedService, Service):
    pass


class WebKit(Browser):
    name = "webkit"

    def __init__(self, scripts=(), width=1024, height=768, less_motion=False, probe=True):
        """scripts: more sources for every page, after the probe; less_motion: the desktop's
        animations off, which WebKitGTK reports as prefers-reduced-motion."""
        self.profile = tempfile.mkdtemp(prefix="orvane-webkit.")
        self.driver = self.service = None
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
            # selenium's WebKitGTK driver starts its service with this process's environment:
            # the service is started here with the browser's and the session opened on it.
            self.service = WebKitDriverService(DRIVER, env=env)
            self.service.start()
            # The X server has a process group of its own for the service's watcher to end.
            self.xvfb_watcher = GroupedService.watch(self.xvfb.pid)
            options = Options()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            self.driver = RemoteWebDriver(self.service.service_url, options=options,
                                          keep_alive=True)
            # The files a case gives to a file input are on this machine, not to upload.
            self.driver.file_detector = UselessFileDetector()
            self.driver.set_script_timeout(SCRIPT_TIMEOUT)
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
        if self.driver.current_url in ("", "about:blank"):
            self.open("about:blank")
        self.fit_window(width, height)

    def set_offline(self, offline):
        """WebDriver has no switch for the network: the cases' server stops answering for the
        page's files instead (see WebCase.go_offline)."""

    def console_errors(self):
        raise WebDriverError("WebKitWebDriver hands out no console log")

    def cdp(self, command, params=None):
        raise WebDriverError("WebKit has no DevTools protocol")

    # --- the end --------------------------------------------------------------------------------

    def close(self):
        if self.driver is not None:
            try:
                self.driver.quit()
            except (OSError, WebDriverException):
                pass
            self.driver = None
        if self.service is not None:
            self.service.stop()
        self.xvfb.close()
        watcher = getattr(self, "xvfb_watcher", None)
        if watcher is not None:
            watcher.stdin.close()
            watcher.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
