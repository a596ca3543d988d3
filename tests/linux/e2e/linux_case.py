"""The base class of orvane's end-to-end cases: one private display per class."""

import os
import shutil
import tempfile
import unittest

from linux_harness import PLAIN_PATH, Orvane, PrivateDisplay

_config = {"orvane": os.environ.get("ORVANE"), "build": os.environ.get("ORVANE_BUILD")}


def configure(orvane, build):
    _config.update(orvane=orvane, build=build)


def orvane_program():
    return _config["orvane"]


def build_dir():
    return _config["build"]


class LinuxCase(unittest.TestCase):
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
        self.assertEqual(code, 0, f"{what}: exit code")
        self.assertEqual(process.stderr_besides_rates(), [], f"{what}: printed on stderr")
