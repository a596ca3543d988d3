"""Debian's Chromium, headless, driven by Debian's chromedriver through selenium (Debian's
python3-selenium), with the DevTools protocol's commands passed through it. One fresh profile
per browser; everything it starts ends with it, even when the test process is killed.

Debian installs selenium for its own /usr/bin/python3 alone (in /usr/lib/python3/dist-packages):
the scripts that drive a browser run under that interpreter (orvane_browser_test in
python_test.cmake, and the shell wrappers of the showcase and the page's benchmark); debian.py
lets any other python3 import the harness too."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import harness.debian  # noqa: F401  (before selenium)
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.by import By
from selenium.webdriver.common.utils import is_connectable
from selenium.webdriver.remote.command import Command

CHROMIUM = "/usr/lib/chromium/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "probe.js")

# Ends the driver's process group, and so the browser, once the test process's end closes
# the pipe: the test may be killed by ctest's timeout before it can do so itself.
_WATCHER = ("import os, signal, sys\n"
            "sys.stdin.read()\n"
            "try:\n    os.killpg(int(sys.argv[1]), signal.SIGKILL)\n"
            "except OSError:\n    pass\n")

SCRIPT_TIMEOUT = 600  # seconds: a case's own waits end sooner, with what they saw


class WebDriverError(WebDriverException):
    """What the harness's browsers raise themselves; selenium's own errors are its base."""


class GroupedService:
    """selenium's service of a driver, in a process group of its own that the browser joins,
    with a watcher that ends the group once this process has ended, however. Its start and
    stop are its own: selenium's start looks for the driver's port every half second (half a
    second more for each browser a run opens, where the driver listens within 50 ms), and its
    stop asks the driver to shut down and waits; this one ends the group at once."""

    process = None
    watcher = None

    def __init__(self, executable, env=None):
        super().__init__(executable, env=env)

    def start(self):
        self.process = subprocess.Popen([self.path, *self.command_line_args()], env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        self.watcher = self.watch(self.process.pid)
        deadline = time.monotonic() + 30
        while not is_connectable(self.port):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise WebDriverError(f"{self.path} did not start")
            time.sleep(0.01)

    @staticmethod
    def watch(pid):
        """A process that ends pid's process group once this process has ended."""
        return subprocess.Popen([sys.executable, "-c", _WATCHER, str(pid)],
                                stdin=subprocess.PIPE, start_new_session=True)

    def stop(self):
        if self.process is not None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except OSError:
                pass
            self.process.wait()
            self.process = None
        if self.watcher is not None:
            self.watcher.stdin.close()
            self.watcher.wait()
            self.watcher = None


class ChromeDriverService(GroupedService, ChromeService):
    pass


class Browser:
    name = "chromium"

    def __init__(self, extra_args=(), scripts=(), width=1024, height=768, options=None,
                 probe=True, capabilities=None):
        """scripts: more sources to run in every page before its own, after the probe (none
        without probe); options: more of chromedriver's goog:chromeOptions; capabilities: more
        of the session's."""
        self.profile = tempfile.mkdtemp(prefix="orvane-chromium.")
        self.driver = None
        self.service = ChromeDriverService(CHROMEDRIVER)
        try:
            chrome = webdriver.ChromeOptions()
            chrome.binary_location = CHROMIUM
            for arg in ("--headless=new", "--disable-gpu", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update",
                        "--disable-sync", "--force-color-profile=srgb", "--hide-scrollbars",
                        f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                        *extra_args):
                chrome.add_argument(arg)
            if os.geteuid() == 0:
                chrome.add_argument("--no-sandbox")
            for key, value in (options or {}).items():
                chrome.add_experimental_option(key, value)
            for key, value in (capabilities or {}).items():
                chrome.set_capability(key, value)
            self.driver = webdriver.Chrome(service=self.service, options=chrome,
                                           keep_alive=True)
            self.driver.set_script_timeout(SCRIPT_TIMEOUT)
            if "mobileEmulation" not in (options or {}):  # which sets the viewport itself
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
        self.fit_window(width, height)

    def fit_window(self, width, height):
        """The window resized so that the page it shows gets width x height."""
        inner_width, inner_height = self.js("return [innerWidth, innerHeight]")
        rect = self.driver.get_window_rect()
        self.driver.set_window_rect(width=rect["width"] + width - inner_width,
                                    height=rect["height"] + height - inner_height)

    @property
    def process(self):
        """The driver's process, whose process group the browser's processes join."""
        return self.service.process

    # --- WebDriver ------------------------------------------------------------------------------

    def open(self, url):
        self.driver.get(url)

    def reload(self):
        """Loads the page again and returns once the new document has loaded. The driver may
        answer while the old one still shows (seen under load with a service worker answering
        the navigation), so the old one is marked and waited out."""
        self.js("window._orvane_reloading = true")
        self.driver.refresh()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            try:
                if self.js("return !window._orvane_reloading"
                           " && document.readyState === 'complete'"):
                    return
            except WebDriverException:
                pass  # between the documents
            time.sleep(0.05)
        raise AssertionError("the page did not load again")

    def js(self, script, *args):
        """Runs script as a function body in the page and returns its result."""
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        """Runs script with its last argument the callback to call with the result."""
        return self.driver.execute_async_script(script, *args)

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def element(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def click_element(self, css):
        self.element(css).click()

    def send_file(self, css, path):
        self.element(css).send_keys(path)

    def displayed(self, css):
        return self.element(css).is_displayed()

    def actions(self, *sources):
        """WebDriver's actions as its protocol writes them, performed and then released."""
        self.driver.execute(Command.W3C_ACTIONS, {"actions": list(sources)})
        self.driver.execute(Command.W3C_CLEAR_ACTIONS)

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
        return self.driver.get_screenshot_as_png()

    def window(self):
        return self.driver.current_window_handle

    def new_tab(self):
        return self.driver.execute(Command.NEW_WINDOW, {"type": "tab"})["value"]["handle"]

    def switch_to(self, handle):
        self.driver.switch_to.window(handle)

    # --- the end --------------------------------------------------------------------------------

    def close(self):
        if self.driver is not None:
            self.driver.quit()  # the session, then the service
            self.driver = None
        self.service.stop()
        shutil.rmtree(self.profile, ignore_errors=True)
