"""What orvane does as XScreenSaver's other hacks do: --fps draws the figures on the window, the
storm follows a window that changes its size, and the standard X options: --display, -geometry,
and -visual, -install, -mono and -sync accepted."""

import os
import subprocess
import time

from hack.case import HackCase, orvane_program
from hack.orvane import MAGENTA
from harness.frames import pattern_position
from harness.waiting import wait_for

YELLOW, BLACK = (255, 255, 0), (0, 0, 0)


class Fps(HackCase):
    def test_the_figures_in_the_bottom_left_corner_and_nowhere_else(self):
        # The stand-in picture (no getimage on PATH) has neither yellow nor black in it.
        x = self.display.x
        process = self.start("--window-id", hex(self.window(MAGENTA)), "--fps")
        marks = {0xFFFF00, 0x000000}  # yellow and black, packed as Frame keeps them
        box = None
        seen = 0
        # A whole cycle of the storm, over the box's corner as over all the rest.
        end = time.monotonic() + 6
        while time.monotonic() < end or box is None and time.monotonic() < end + 30:
            frame = self.display.grab()
            marked = [i for i, p in enumerate(frame.pixels) if p in marks]
            if not marked:
                continue
            seen += 1
            xs = [i % frame.width for i in marked]
            ys = [i // frame.width for i in marked]
            if box is None:
                box = (min(xs), min(ys), max(xs), max(ys))
            self.assertEqual((min(xs), min(ys), max(xs), max(ys)), box,
                             "the box stays put, and the storm never copies it about")
        self.assertGreater(seen, 10, "the figures never showed")
        left, top, right, bottom = box
        self.assertEqual((left, bottom), (0, x.height - 1), "in the bottom left corner")
        self.assertLess(right, 200, "a small box")
        self.assertGreater(top, x.height - 60, "a small box")
        inside = self.display.grab(0, top, right + 1, bottom - top + 1)
        self.assertGreater(inside.count(YELLOW), 50, "yellow figures")
        self.assertGreater(inside.count(BLACK), inside.count(YELLOW), "on black")
        code, _ = process.terminate()
        self.assertEndsCleanly(process, code, "SIGTERM")


class Resized(HackCase):
    def test_the_storm_follows_a_window_made_bigger(self):
        x = self.display.x
        old_w, old_h = 320, 240
        process = self.start("--window", "--geometry", f"{old_w}x{old_h}+0+0")
        window = wait_for(self.own_window, 30)
        self.assertIsNotNone(window, "no window of its own")
        self.assertEqual(window.geometry, (0, 0, old_w, old_h))
        self.wait_until_stormed((0, 0, old_w, old_h))
        self.xdotool("windowsize", str(window.window), str(x.width), str(x.height))

        def scaled_place(px, py):
            """Where the picture, the desktop under the old window, stretched over the new
            size, shows at (px, py)."""
            return ((2 * px + 1) * old_w // (2 * x.width), (2 * py + 1) * old_h // (2 * x.height))

        def grid(frame):
            """(point, where it shows from, where the stretched picture has it) beyond the old
            size."""
            for py in range(4, x.height, 12):
                for px in range(4, x.width, 12):
                    if px >= old_w or py >= old_h:
                        yield (px, py), pattern_position(frame.pixel(px, py)), scaled_place(px, py)

        def stretched():
            points = list(grid(self.display.grab()))
            near = sum(1 for _, at, want in points
                       if abs(at[0] - want[0]) <= 3 and abs(at[1] - want[1]) <= 3)
            return near >= 0.9 * len(points)

        self.assertTrue(wait_for(stretched, 30),
                        "the old picture stretched over the new size, without tiles or seams")

        def stormed():
            points = list(grid(self.display.grab()))
            # Moved by the storm, but still pixels of the picture.
            moved = [at for _, at, want in points if abs(at[0] - want[0]) > 3 and
                     0 <= at[0] < old_w and 0 <= at[1] < old_h]
            return len(moved) >= 0.1 * len(points)

        self.assertTrue(wait_for(stormed, 30), "the storm blows over the new part too")
        code, _ = process.terminate()
        self.assertEndsCleanly(process, code, "SIGTERM")


class XOptions(HackCase):
    def test_geometry_places_a_window_of_its_own(self):
        x = self.display.x
        for geometry, expected in [("200x100+30+40", (30, 40, 200, 100)),
                                   ("200x100-10-20", (x.width - 210, x.height - 120, 200, 100)),
                                   ("=300x200", (0, 0, 300, 200))]:
            with self.subTest(geometry):
                process = self.start("-geometry", geometry)
                window = wait_for(self.own_window, 30)
                self.assertIsNotNone(window, "no window of its own")
                self.assertEqual(window.geometry, expected)
                code, _ = process.terminate()
                self.assertEndsCleanly(process, code, "SIGTERM")
                self.assertTrue(wait_for(lambda: self.own_window() is None, 10), "it stayed")

    def test_display_names_the_display_to_draw_on(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        for spelling in ("--display", "-display"):
            with self.subTest(spelling):
                window = self.window(MAGENTA)
                process = subprocess.Popen(
                    [orvane_program(), spelling, self.display.name, "--window-id", hex(window),
                     "-visual", "default", "-install", "-mono", "-sync"],
                    env=env, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                try:
                    self.wait_until_stormed()
                    process.terminate()
                    _, errors = process.communicate(timeout=30)
                finally:
                    process.kill()
                    process.wait()
                self.assertEqual((process.returncode, errors), (0, ""))
