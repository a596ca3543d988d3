"""What orvane does as XScreenSaver's other hacks do: --fps draws the figures on the window, the
storm follows a window that changes its size (the picture covering it, its aspect kept), and
the standard X options: --display, -geometry, and -visual, -install, -mono and -sync
accepted."""

import os
import signal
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
        # The frame rate above the load: two bands of rows with yellow in them, apart.
        lines = wait_for(lambda: self.text_lines(self.display.grab(0, top, right + 1,
                                                                   bottom - top + 1)), 10)
        self.assertEqual(len(lines or []), 2, f"two lines of figures, one above the other: {lines}")
        code, _ = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM")


    @staticmethod
    def text_lines(frame):
        """The bands of rows (first, last) that hold yellow, top to bottom; None for none."""
        rows = [y for y in range(frame.height)
                if any(frame.pixel(x, y) == YELLOW for x in range(frame.width))]
        bands = []
        for y in rows:
            if bands and bands[-1][1] == y - 1:
                bands[-1][1] = y
            else:
                bands.append([y, y])
        return [tuple(b) for b in bands] or None


class Resized(HackCase):
    """orvane's own window, 320 x 240 over the desktop, made another size: the picture it took,
    the desktop under the window, covers the new size with its aspect kept and centred, and the
    storm goes on over all of it."""

    OLD = (320, 240)

    def start_resized(self, size, *options):
        process = self.start("--window", "--geometry", "%dx%d+0+0" % self.OLD, *options)
        window = wait_for(self.own_window, 30)
        self.assertIsNotNone(window, "no window of its own")
        self.assertEqual(window.geometry, (0, 0, *self.OLD))
        self.xdotool("windowsize", str(window.window), str(size[0]), str(size[1]))
        return process

    def scale(self, size):
        """How much the picture, covering a window of size with its aspect kept, is enlarged:
        the larger of the two ratios."""
        return max(size[0] / self.OLD[0], size[1] / self.OLD[1])

    def cover_place(self, size, px, py):
        """Where that picture, centred, the part that does not fit cut off evenly on both sides,
        has what shows at (px, py) of the window."""
        (old_w, old_h), (new_w, new_h), scale = self.OLD, size, self.scale(size)
        left, top = (old_w - new_w / scale) / 2, (old_h - new_h / scale) / 2
        return left + (px + 0.5) / scale, top + (py + 0.5) / scale

    def grid(self, frame, size):
        """(point, where it shows from, where the covering picture has it) over the window."""
        for py in range(4, size[1], 12):
            for px in range(4, size[0], 12):
                yield (px, py), pattern_position(frame.pixel(px, py)), self.cover_place(size, px, py)

    def test_the_picture_covers_the_new_size_keeping_its_aspect(self):
        # At one block a frame and a frame every 0.6 s, the picture is looked at nearly clean:
        # one block moved at most 7 pixels of the window away.
        for name, size in [("bigger, the same aspect", (640, 480)), ("wider only", (600, 240)),
                           ("taller only", (320, 480)), ("smaller, wider", (300, 120))]:
            with self.subTest(name):
                process = self.start_resized(size, "--delay", 600_000, "--batch", 1)

                near = 8 / self.scale(size)  # in the picture's pixels

                def covered():
                    points = list(self.grid(self.display.grab(0, 0, *size), size))
                    close = sum(1 for _, at, want in points
                                if abs(at[0] - want[0]) <= near and abs(at[1] - want[1]) <= near)
                    return close >= 0.9 * len(points)

                self.assertTrue(wait_for(covered, 30), "the picture does not cover the new size "
                                                       "with its aspect kept, centred")
                code, _ = process.terminate()
                self.assertEndsBySigterm(process, code, "SIGTERM")

    def test_the_storm_follows_a_window_made_bigger(self):
        x = self.display.x
        size = (x.width, x.height)
        process = self.start_resized(size)
        old_w, old_h = self.OLD

        def stormed():
            points = [p for p in self.grid(self.display.grab(), size)
                      if p[0][0] >= old_w or p[0][1] >= old_h]
            # Moved by the storm, but still pixels of the picture.
            moved = [at for _, at, want in points if abs(at[0] - want[0]) > 3 and
                     0 <= at[0] < old_w and 0 <= at[1] < old_h]
            return len(moved) >= 0.1 * len(points)

        self.assertTrue(wait_for(stormed, 30), "the storm blows over the new part too")
        code, _ = process.terminate()
        self.assertEndsBySigterm(process, code, "SIGTERM")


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
                self.assertEndsBySigterm(process, code, "SIGTERM")
                self.assertTrue(wait_for(lambda: self.own_window() is None, 10), "it stayed")

    def test_a_geometry_larger_than_the_screen_is_refused(self):
        # The window and its picture would be as large in the X server's memory: 32767 x 32767
        # is 4 GB. The screen's own size, and one placed partly off it, are taken.
        x = self.display.x
        screen = f"{x.width}x{x.height}"
        for geometry, refused in [("32767x32767+0+0", True), (f"{x.width + 1}x{x.height}", True),
                                  (f"{x.width}x{x.height + 1}-0-0", True),
                                  (f"{screen}+0+0", False), ("200x100+600+400", False)]:
            with self.subTest(geometry):
                process = self.start("--geometry", geometry)
                if refused:
                    code = process.wait(30)
                    size = geometry.split("+")[0].split("-")[0]
                    self.assertEqual(
                        (code, process.printed()),
                        (1, [f"orvane: --geometry: {size} is larger than the screen ({screen})"]))
                    self.assertIsNone(self.own_window(), "a window was made")
                else:
                    self.assertIsNotNone(wait_for(self.own_window, 30), "no window of its own")
                    code, _ = process.terminate()
                    self.assertEndsBySigterm(process, code, "SIGTERM")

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
                self.assertEqual((process.returncode, errors), (-signal.SIGTERM, ""))
