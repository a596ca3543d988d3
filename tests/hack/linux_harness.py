"""orvane end to end: a private Xvfb with a known desktop picture, orvane started on it as
XScreenSaver or a user would, and what its window shows. Reuses the Windows cases' X helpers
(tests/e2e/harness: XGetImage grabs, windows, desktop pictures) and their reaper, which ends the
Xvfb and removes the folders should this Python process be killed outright."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO_ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO_ROOT, "tests", "e2e"))

from harness.frame import Frame, desktop_pattern, pattern_position, shifts  # noqa: E402,F401
from harness.orvane_e2e import (Reaper, end_xvfb, pids_with_environment,  # noqa: E402,F401
                                start_xvfb, wait_for)
from harness.program import Program  # noqa: E402
from harness.xlib import XDisplay  # noqa: E402

GETIMAGE_DIR = "/usr/libexec/xscreensaver"  # where Debian keeps xscreensaver-getimage
PLAIN_PATH = "/usr/local/bin:/usr/bin:/bin"
MAGENTA = 0xFF00FF  # in no desktop_pattern() of a screen up to 4096 pixels wide


def desktop_share(frame, near=16, step=8):
    """Share of a grid of the frame that shows desktop_pattern() from within near pixels of its
    own place: 1 for the desktop, high while the storm smears it, about 0 for any other
    picture (few colours of a picture land that close to the place they have on the pattern)."""
    grid = shifts(frame, step)
    return sum(1 for _, _, dx, dy in grid if abs(dx) <= near and abs(dy) <= near) / len(grid)


class PrivateDisplay:
    """An Xvfb of its own (-noreset, so that the last client leaving does not reset it) with
    desktop_pattern() as the desktop. close() ends it and removes the folder."""

    def __init__(self, screen="640x480x24"):
        self.root = tempfile.mkdtemp(prefix="orvane-hack-e2e.")
        self._xvfb = None
        self.x = None
        self.reaper = Reaper(self.root)
        try:
            self.name = self._start_xvfb(screen)
            self.x = XDisplay(self.name)
            self.desktop = desktop_pattern(self.x.width, self.x.height)
            self.x.set_root_picture(self.desktop)
        except BaseException:
            self.close()
            raise

    def _start_xvfb(self, screen):
        def started(xvfb):
            self._xvfb = xvfb
            self.reaper.tell("xvfb", xvfb.pid)

        return start_xvfb(screen, os.path.join(self.root, "xvfb.log"), started, ["-noreset"])

    @property
    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def grab(self, *region):
        return self.x.grab(*region)

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        if self._xvfb is not None:
            end_xvfb(self._xvfb)
            self._xvfb = None
        shutil.rmtree(self.root, ignore_errors=True)
        if self.reaper is not None:
            self.reaper.close()
            self.reaper = None


class Orvane(Program):
    """One orvane process; its stderr lines are kept (lines) and can be waited for."""

    def __init__(self, program, args, env, path=PLAIN_PATH):
        env = dict(env, PATH=path)
        args = [program, *[str(a) for a in args]]
        popen = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        super().__init__(popen, args, popen.stderr)

    def wait(self, timeout):
        """The exit code, once all it printed is in lines; None when it still runs after timeout
        seconds."""
        try:
            code = self._popen.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        self._read_to_the_end(10)
        return code

    def terminate(self, timeout=10):
        """SIGTERM, as XScreenSaver ends a hack; (exit code or None, seconds to the exit)."""
        started = time.monotonic()
        if self.is_running:
            self._popen.send_signal(signal.SIGTERM)
        code = self.wait(timeout)
        return code, time.monotonic() - started

    def printed(self):
        """Every line it printed on stderr, once it has ended."""
        self.wait(5)
        return self.lines
