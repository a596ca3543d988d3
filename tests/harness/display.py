"""A private X display with a known desktop: an Xvfb of its own, a connection to it, and
desktop_pattern() on the root window."""

import os
import shutil
import tempfile

from harness.frames import desktop_pattern
from harness.reaper import Reaper
from harness.xlib import XDisplay
from harness.xvfb import Xvfb


class PrivateDisplay:
    def __init__(self, screen="640x480x24", folder=None, reaper=None):
        """screen: "WIDTHxHEIGHTxDEPTH". folder: where the server's log goes; without one, a
        folder of its own that close() removes. reaper: the Reaper told of the server and the
        folder; without one, one of its own. close() ends the server."""
        self._own_folder = folder is None
        self.folder = tempfile.mkdtemp(prefix="orvane-display.") if folder is None else folder
        self.reaper = reaper
        self._own_reaper = reaper is None
        self._xvfb = None
        self.x = None
        try:
            if self._own_reaper:
                self.reaper = Reaper(self.folder if self._own_folder else None)
            self._xvfb = Xvfb(screen, os.path.join(self.folder, "xvfb.log"), reaper=self.reaper)
            self.name = self._xvfb.display
            self.x = XDisplay(self.name)
            self.desktop = desktop_pattern(self.x.width, self.x.height)
            self.x.set_root_picture(self.desktop)
        except BaseException:
            self.close()
            raise

    @property
    def env(self):
        """This process's environment with DISPLAY set to this display."""
        return dict(os.environ, DISPLAY=self.name)

    def grab(self, *region):
        """The screen now as a Frame; optionally only (left, top, width, height)."""
        return self.x.grab(*region)

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        if self._xvfb is not None:
            self._xvfb.close()
            self._xvfb = None
        if self._own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        if self._own_reaper and self.reaper is not None:
            self.reaper.close()
            self.reaper = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
