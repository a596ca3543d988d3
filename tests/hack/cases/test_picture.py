"""Where the storm's picture comes from. Anywhere XScreenSaver could have started it (--root, the
settings dialog's --window-id, $XSCREENSAVER_WINDOW set) only xscreensaver-getimage may look at
the screen, as the user's ~/.xscreensaver allows; without getimage, or when it fails, orvane
storms a picture of its own. And a window it was given does not keep the picture afterwards."""

import os
import shutil
import stat
import tempfile
import time

from hack.case import HackCase
from hack.orvane import GETIMAGE_DIR, MAGENTA, PLAIN_PATH
from harness.frames import desktop_share
from harness.waiting import wait_for

WITH_GETIMAGE = f"{GETIMAGE_DIR}:{PLAIN_PATH}"
TILE = 32
DELAY = 600_000  # microseconds: the first frame stays long enough to be looked at


class Picture(HackCase):
    def frames_until_stormed(self, process, on_root, seconds=2):
        """Every frame grabbed from orvane's first until the picture has been changing for
        seconds: before it, the screen shows the test's magenta window, or the desktop when
        orvane draws on the root window."""
        frames = []
        first_change = None
        desktop = self.display.desktop
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and process.is_running:
            frame = self.display.grab()
            if not frames and (frame.count((255, 0, 255)) > frame.width * frame.height // 2 or
                               on_root and frame.pixels == desktop.pixels):
                continue
            if frames and first_change is None and frame.pixels != frames[0].pixels:
                first_change = time.monotonic()
            frames.append(frame)
            if first_change is not None and time.monotonic() - first_change > seconds:
                return frames
        self.fail(f"the storm never ran ({len(frames)} frames)")

    @staticmethod
    def stormed(frame, desktop):
        """Neither the test's magenta window nor the desktop: a pass of the storm has run."""
        return frame.count((255, 0, 255)) == 0 and frame.pixels != desktop.pixels

    def assertNeverTheDesktop(self, frames):
        shares = [desktop_share(f) for f in frames]
        self.assertLess(max(shares), 0.02, f"a frame showed the desktop: {max(shares):.0%}")

    def assertStandIn(self, frame):
        """Light and dark 32-pixel tiles in turn, as on a checkerboard."""
        def luminance(x, y):
            r, g, b = frame.pixel(x, y)
            return (299 * r + 587 * g + 114 * b) // 1000

        wrong = [(x, y) for y in range(TILE // 2, frame.height, TILE)
                 for x in range(TILE // 2, frame.width, TILE)
                 if (luminance(x, y) >= 128) != ((x // TILE + y // TILE) % 2 == 0)]
        self.assertEqual(wrong, [], "the checkerboard of its own picture")

    def test_under_the_users_settings(self):
        no_getimage = tempfile.mkdtemp(prefix="orvane-failing.")
        self.addCleanup(shutil.rmtree, no_getimage, True)
        failing = os.path.join(no_getimage, "xscreensaver-getimage")
        with open(failing, "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(failing, stat.S_IRWXU | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)
        # (what, command line, PATH, environment besides HOME, grabs allowed, picture expected)
        cases = [
            ("--window-id, grabs allowed", ["--window-id", "WINDOW"], WITH_GETIMAGE, {}, True,
             "desktop"),
            ("--window-id, grabs not allowed", ["--window-id", "WINDOW"], WITH_GETIMAGE, {}, False,
             "getimage"),
            ("--window-id, no getimage", ["--window-id", "WINDOW"], PLAIN_PATH, {}, True,
             "stand-in"),
            ("--window-id, getimage fails", ["--window-id", "WINDOW"],
             f"{no_getimage}:{PLAIN_PATH}", {}, True, "stand-in"),
            ("--root, no getimage", ["--root"], PLAIN_PATH, {}, True, "stand-in"),
            ("--root on $XSCREENSAVER_WINDOW, grabs not allowed", ["--root"], WITH_GETIMAGE,
             {"XSCREENSAVER_WINDOW": "WINDOW"}, False, "getimage"),
            ("its own window by the daemon's command, no getimage", ["--window"], PLAIN_PATH,
             {"XSCREENSAVER_WINDOW": "WINDOW"}, True, "stand-in"),
        ]
        for what, args, path, env, grab, expected in cases:
            with self.subTest(what):
                window = None
                if "WINDOW" in args or "WINDOW" in env.values():
                    window = self.window(MAGENTA)
                args = [hex(window) if a == "WINDOW" else a for a in args]
                env = {k: hex(window) if v == "WINDOW" else v for k, v in env.items()}
                process = self.start(*args, "--delay", DELAY, path=path,
                                     env=dict(self.home(grab), **env))
                frames = self.frames_until_stormed(process, on_root=window is None)
                if expected == "desktop":
                    self.assertEqual(frames[0].differing_pixels(self.display.desktop), 0,
                                     "the first frame is the desktop")
                else:
                    self.assertNeverTheDesktop(frames)
                if expected == "stand-in":
                    self.assertStandIn(frames[0])
                if expected == "getimage":
                    self.assertGreater(len(frames[0].colours()), 4, "getimage's colour bars")
                code, _ = process.terminate()
                self.assertEndsBySigterm(process, code, what)
                if window is not None:
                    self.display.x.destroy_window(window)

    def test_a_given_window_does_not_keep_the_picture(self):
        x = self.display.x
        window = self.window(MAGENTA)
        process = self.start("--window-id", hex(window), "--delay", DELAY, path=WITH_GETIMAGE,
                             env=self.home(True))
        desktop = self.display.desktop
        self.assertTrue(wait_for(lambda: self.stormed(self.display.grab(), desktop), 30),
                        "the storm never ran")
        code, _ = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM")
        black = x.width * x.height
        self.assertTrue(wait_for(lambda: self.display.grab().count((0, 0, 0)) == black, 10),
                        "the window was not cleared")
        # Covered and uncovered again: the server repaints it from its background.
        cover = x.create_window(10, 10, 200, 150, 0x00FF00)
        x.destroy_window(cover)
        frame = self.display.grab()
        self.assertEqual(frame.count((0, 0, 0)), black, "after a redraw")


class StoppedWhileThePictureIsRead(HackCase):
    """A SIGTERM while xscreensaver-getimage (Debian's, as the daemon's hacks run it) has the
    daemon's window unmapped to read the desktop under it: orvane ends getimage, which dies of
    the signal without mapping the window again, and maps it again itself before it ends, by
    the signal, as decayscreen leaves it."""

    def test_the_window_is_mapped_again_after_a_stop(self):
        x = self.display.x
        stopped_while_reading = 0
        for attempt in range(4):
            with self.subTest(attempt=attempt):
                window = self.window(MAGENTA)
                process = self.start("--root", path=WITH_GETIMAGE,
                                     env=dict(self.home(True), XSCREENSAVER_WINDOW=hex(window)))
                self.assertTrue(wait_for(lambda: not x.window_info(window).mapped, 30, 0.001),
                                "getimage never unmapped the window")
                # Unless getimage had its picture just before the signal, it was still reading.
                reading = "xscreensaver-getimage"[:15] in process.children()
                code, seconds = process.terminate()
                stopped_while_reading += reading
                print(f"    attempt {attempt}: SIGTERM to exit {seconds * 1000:.0f} ms",
                      flush=True)
                self.assertEndsBySigterm(process, code, "SIGTERM while the picture is read")
                self.assertTrue(x.window_info(window).mapped,
                                "the window was left unmapped once orvane had gone")
                x.destroy_window(window)
        self.assertGreater(stopped_while_reading, 0, "never stopped while getimage was reading")
