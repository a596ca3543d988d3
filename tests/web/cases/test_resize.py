"""The window changing size mid-storm (resized, a phone turned, full screen, another device pixel
ratio): the canvas follows it at device pixels, the picture fitted to the new size as at the
start (covering it, centred, its aspect kept), and the storm begun afresh there; the screen
shows the canvas pixel for pixel, not stretched."""

from harness.waiting import wait_for
from web.case import WebCase


class Resize(WebCase):
    def resize(self, width, height, ratio):
        """The window at width x height CSS pixels: Chromium's window itself where the ratio
        stays 1, else (and in Firefox, whose BiDi sizes the viewport alone) the viewport."""
        if self.browser.name == "chromium" and ratio == 1:
            rect = self.browser.command("GET", "/window/rect")
            inner = self.browser.js("return [innerWidth, innerHeight]")
            self.browser.command("POST", "/window/rect", {
                "width": rect["width"] + width - inner[0],
                "height": rect["height"] + height - inner[1]})
        else:
            self.browser.set_viewport(width, height, ratio)

    def test_the_storm_begins_afresh_at_the_new_size(self):
        for width, height, ratio in ((700, 600, 1), (600, 500, 2)):
            with self.subTest(size=(width, height, ratio)):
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

    def restore(self):
        if self.browser.name == "chromium":
            self.browser.cdp("Emulation.clearDeviceMetricsOverride")
        self.resize(self.width, self.height, 1)

    def assertShownPixelForPixel(self, size):
        canvas, shot = self.held_canvas_and_screen()
        self.assertEqual([canvas.width, canvas.height], size)
        self.assertEqual([shot.width, shot.height], size, "the screenshot's size")
        self.assertEqual(shot.differing_pixels(canvas), 0, "the screen is not the canvas")
