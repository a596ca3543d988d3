"""The harness itself: what the other cases rely on when they say "no window appeared" or
compare pictures."""

import os
import tempfile
import zlib

from e2e.case import E2ECase, smoke
from harness.frames import Frame, pattern_position


class Harness(E2ECase):
    @smoke
    def test_watch_sees_a_window_that_is_gone_at_once(self):
        with self.session.watch() as watch:
            brief = self.session.start_host("window", "Brief", 0)
            self.assertEqual(brief.wait(30), 0)
            self.assertNotEqual(watch.poll(), [], "a window shown for no time went unseen")

    def test_screen_shows_the_known_desktop(self):
        desktop = self.session.set_desktop()
        screen = self.session.grab()
        self.assertEqual(screen.fraction_differing(desktop), 0.0)
        for x, y in [(0, 0), (255, 256), (1023, 767), (517, 300)]:
            self.assertEqual(pattern_position(screen.pixel(x, y)), (x, y))
        self.assertEqual(len(desktop.colours()), desktop.width * desktop.height)
        corner = self.session.grab(1000, 700, 24, 68)
        self.assertEqual(corner, desktop.crop(1000, 700, 24, 68))

    def test_frame_files_and_comparison(self):
        frame = self.session.desktop.crop(100, 200, 64, 48)
        other = Frame(frame.width, frame.height, frame.pixels[:])
        other.pixels[5] = 0x123456
        self.assertEqual(frame.differing_pixels(other), 1)
        self.assertEqual(other.pixel(5, 0), (0x12, 0x34, 0x56))
        self.assertEqual(frame.rows_differing(other), [0])
        with tempfile.TemporaryDirectory() as folder:
            ppm = frame.save(os.path.join(folder, "f.ppm"))
            self.assertEqual(Frame.load(ppm), frame)
            with open(frame.save(os.path.join(folder, "f.png")), "rb") as f:
                png = f.read()
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        idat = png.index(b"IDAT")
        size = int.from_bytes(png[idat - 4:idat], "big")
        raw = zlib.decompress(png[idat + 4:idat + 4 + size])
        rows = [raw[y * (1 + 64 * 3) + 1:(y + 1) * (1 + 64 * 3)] for y in range(48)]
        self.assertEqual(b"".join(rows), frame.rgb_bytes())
