"""The window changing size mid-storm (resized, a phone turned, full screen, a toolbar or a
keyboard taking some of the height, another device pixel ratio): the canvas follows it at
device pixels, either dimension alone too, the picture fitted to the new size as at the start
(covering it, centred, its aspect kept), and the storm begun afresh there; the screen shows the
canvas pixel for pixel, not stretched, at every frame, however fast the window keeps changing."""

import time

from harness.waiting import wait_for
from web.case import WebCase

RESIZE_INTERVAL = 0.016  # a window dragged by its corner: a new size at every frame


class Resize(WebCase):
    def resize(self, width, height, ratio=1):
        """The window at width x height CSS pixels: Chromium's window itself where the ratio
        stays 1, else (and in Firefox, whose BiDi sizes the viewport alone) the viewport."""
        if self.browser.name == "chromium" and ratio == 1:
            self.browser.fit_window(width, height)
        else:
            self.browser.set_viewport(width, height, ratio)

    def restore(self):
        if self.browser.name == "chromium":
            self.browser.cdp("Emulation.clearDeviceMetricsOverride")
        self.resize(self.width, self.height)

    def test_the_storm_begins_afresh_at_the_new_size(self):
        w, h = self.width, self.height
        for name, width, height, ratio in (("width alone", w - 200, h, 1),
                                           ("height alone", w, h - 150, 1),
                                           ("both", 700, 600, 1),
                                           ("both and the ratio", 600, 500, 2)):
            with self.subTest(name):
                if self.browser.name == "webkit" and ratio != 1:
                    self.skipTest("WebKitWebDriver sets no device pixel ratio")
                self.storm_pattern()
                self.assertTrue(self.wait_for_frames(20), "no storm")
                since = self.frame_count()
                self.resize(width, height, ratio)
                size = [width * ratio, height * ratio]
                first = wait_for(lambda: next((f for f in self.frames(since)
                                               if [f["width"], f["height"]] == size), None), 15)
                self.assertTrue(first, f"no frame of {size[0]} x {size[1]}")
                self.assertEqual(self.browser.js("return [innerWidth, innerHeight]"),
                                 [width, height])
                self.assertFitted(self.frame(first["n"]))
                # And the storm goes on there.
                self.assertTrue(self.wait_for_frames(first["n"] + 11), "the storm stopped")
                later = self.frames(first["n"] + 10)[0]
                self.assertEqual([later["width"], later["height"]], size)
                self.assertShownPixelForPixel(size)
                self.browser.press_key("x")
                self.restore()

    def test_no_frame_is_stretched_while_the_window_keeps_changing(self):
        self.storm_pattern()
        self.addCleanup(self.restore)
        self.assertTrue(self.wait_for_frames(5), "no storm")
        since = self.frame_count()
        # A new size every 16 ms for a second, each dimension on its own as often as both.
        sizes = []
        for step in range(60):
            width = self.width - 4 * (step % 30) * (step % 3 != 1)
            height = self.height - 3 * (step % 20) * (step % 3 != 0)
            sizes.append([width, height])
            started = time.monotonic()
            self.browser.set_viewport(width, height, 1)
            time.sleep(max(0.0, RESIZE_INTERVAL - (time.monotonic() - started)))
        last = [sizes[-1][0], sizes[-1][1]]
        settled = wait_for(lambda: next((f for f in self.frames(since)
                                         if [f["width"], f["height"]] == last), None), 15)
        self.assertTrue(settled, f"no frame of {last[0]} x {last[1]}")
        self.assertTrue(self.wait_for_frames(settled["n"] + 5), "the storm stopped")
        frames = self.frames(since)
        sizes_seen = {(f["width"], f["height"]) for f in frames}
        self.assertGreater(len(sizes_seen), 5, "the window hardly changed while frames ran")
        stretched = [(f["n"], f["width"], f["height"], f["box"]) for f in frames
                     if abs(f["box"][0] - f["width"]) > 0.5 or abs(f["box"][1] - f["height"]) > 0.5]
        self.assertEqual(stretched, [], f"stretched frames (n, canvas, box) of {len(frames)}")
        # The storm begun afresh at the last size: its first frame the picture fitted there.
        begun = next(f for f in frames if [f["width"], f["height"]] == last and
                     all([g["width"], g["height"]] == last for g in frames if g["n"] > f["n"]))
        self.assertFitted(self.frame(begun["n"]))

    def assertShownPixelForPixel(self, size):
        canvas, shot = self.held_canvas_and_screen()
        self.assertEqual([canvas.width, canvas.height], size)
        self.assertEqual([shot.width, shot.height], size, "the screenshot's size")
        self.assertEqual(shot.differing_pixels(canvas), 0, "the screen is not the canvas")
