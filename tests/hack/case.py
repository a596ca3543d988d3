"""The base class of orvane's end-to-end cases: one private display per class."""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from hack.orvane import PLAIN_PATH, Orvane
from harness.display import PrivateDisplay
from harness.waiting import wait_for

_config = {"orvane": os.environ.get("ORVANE"), "build": os.environ.get("ORVANE_BUILD")}


def configure(orvane, build):
    _config.update(orvane=orvane, build=build)


def orvane_program():
    return _config["orvane"]


def build_dir():
    return _config["build"]


class HackCase(unittest.TestCase):
    # 644 pixels wide: like 1024, the last pass of a sweep leaves a strip that only the clean
    # snapshot at the sweep's end fills.
    screen = "644x480x24"

    @classmethod
    def setUpClass(cls):
        cls.display = PrivateDisplay(cls.screen)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.display.x.set_root_picture(self.display.desktop)
        self._started = []
        self.addCleanup(self._end_started)

    def _end_started(self):
        for process in self._started:
            process.kill()

    def start(self, *args, path=PLAIN_PATH, env=None):
        process = Orvane(orvane_program(), args, dict(self.display.env, **(env or {})), path=path)
        self._started.append(process)
        return process

    def home(self, grab_desktop):
        """A private HOME whose ~/.xscreensaver allows desktop grabs or not, and no images
        from disk: xscreensaver-getimage then draws its colour bars."""
        folder = tempfile.mkdtemp(prefix="orvane-home.")
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(folder, ".xscreensaver"), "w") as f:
            f.write(f"grabDesktopImages: {grab_desktop}\nchooseRandomImages: False\n")
        return {"HOME": folder}

    def window(self, background):
        """A mapped window of the test's own covering the screen."""
        x = self.display.x
        window = x.create_window(0, 0, x.width, x.height, background)
        self.addCleanup(x.destroy_window, window)
        return window

    def assertEndsCleanly(self, process, code, what):
        """Ended of its own accord (a key, a click, the close button): exit code 0, silently."""
        self.assertEqual(code, 0, f"{what}: exit code")
        self.assertEqual(process.printed(), [], f"{what}: printed on stderr")

    def assertEndsBySigterm(self, process, code, what):
        """Ended by the SIGTERM it was sent, as XScreenSaver's hacks end (the daemon counts an
        exit of its own then as an abnormal end), silently."""
        self.assertEqual(code, -signal.SIGTERM, f"{what}: ended by SIGTERM, not exit code {code}")
        self.assertEqual(process.printed(), [], f"{what}: printed on stderr")

    def xdotool(self, *args):
        """Another program's keys, clicks and window moves on the class's display."""
        subprocess.run(["xdotool", *args], env=self.display.env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def own_window(self):
        """orvane's own window, titled Orvane, once it is mapped; else None."""
        return next((w for w in self.display.x.top_level_windows()
                     if w.mapped and w.title == "Orvane"), None)

    def wait_until_stormed(self, region=None, timeout=60):
        """Until the screen (or the region left, top, width, height of it) shows neither the
        test's magenta window nor the desktop: the storm has moved the desktop's pixels."""
        region = region or (0, 0, self.display.x.width, self.display.x.height)
        desktop = self.display.desktop.crop(*region)

        def stormed():
            frame = self.display.grab(*region)
            return frame.count((255, 0, 255)) == 0 and frame.pixels != desktop.pixels

        self.assertTrue(wait_for(stormed, timeout), "the storm never ran")

    def wait_for_frames(self, count, timeout=30):
        """Until the screen has changed count times more: count frames have ended."""
        last = self.display.grab()
        for _ in range(count):
            def changed():
                frame = self.display.grab()
                return frame if frame.pixels != last.pixels else None

            last = wait_for(changed, timeout, 0.002)
            self.assertIsNotNone(last, "the storm stands still")
