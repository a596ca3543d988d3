"""The start screen's button: the screen's capture as the picture, or without one the visitor's
pick or the built-in desktop picture; full screen, and left again at the end. And the page asks
for nothing outside its own folder.

Headless Firefox has no screen to share: its capture fails as a refusal does."""

import os
import re
import shutil
import subprocess
import tempfile

from harness.frames import Frame, desktop_pattern
from harness.waiting import wait_for
from web.case import NO_CAPTURE, WebCase, page_dir, rgba_bytes

# Headless Firefox denies every request for full screen: its storm runs in the window.
NO_FULL_SCREEN = {"firefox"}


class StartCase(WebCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if cls.browser.name in NO_FULL_SCREEN:
            cls.full_width, cls.full_height = cls.width, cls.height
        else:
            cls.full_width, cls.full_height = cls.full_screen_size()

    def start(self):
        self.open_page()
        self.wait_until_ready()
        self.browser.click_element("#go")

    def assertFullScreenStorm(self):
        self.assertTrue(self.wait_for_frames(2), "no storm")
        self.assertTrue(self.storming())
        if self.browser.name not in NO_FULL_SCREEN:
            self.assertTrue(self.browser.js("return document.fullscreenElement !== null"),
                            "not full screen")
        first = self.frames()[0]
        if self.browser.name == "webkit":
            # Its window takes the full-screen size a moment after the page is full screen, and
            # the storm begins afresh at it.
            size = [self.full_width, self.full_height]
            first = wait_for(lambda: next((f for f in self.frames()
                                           if [f["width"], f["height"]] == size), None), 10)
            self.assertTrue(first, "no frame of the full screen's size")
        self.assertEqual((first["width"], first["height"]), (self.full_width, self.full_height),
                         "the canvas covers the screen pixel for pixel")
        return first

    def assertKeyEndsFullScreen(self):
        self.browser.press_key("x")
        self.assertTrue(wait_for(lambda: not self.storming(), 10), "the storm goes on")
        self.assertTrue(wait_for(lambda: self.browser.js(
            "return document.fullscreenElement === null"), 10), "still full screen")
        self.assertTrue(self.browser.displayed("#go"))


class Capture(StartCase):
    capture = "accept"
    lacks = {"firefox": "no screen to share when headless"}

    def test_one_frame_of_the_screen_the_capture_stopped_before_the_storm(self):
        self.start()
        self.assertFullScreenStorm()
        self.assertEqual(self.browser.js("return __probe.streams.length"), 1)
        frames = self.frames()
        self.assertEqual([f["n"] for f in frames if f["capturesLive"]], [],
                         "the capture still running while the storm showed")
        self.assertEqual(self.browser.js(
            "return __probe.streams[0].getTracks().map(t => t.readyState)"), ["ended"])
        self.assertKeyEndsFullScreen()


class Picked(StartCase):
    capture = {"chromium": "accept"}

    def test_a_picture_the_visitor_chose_wins_over_the_screen(self):
        pattern = desktop_pattern(self.full_width, self.full_height)
        folder = tempfile.mkdtemp(prefix="orvane-web-pick.")
        self.addCleanup(shutil.rmtree, folder, True)
        path = pattern.save(os.path.join(folder, "picked.png"))
        self.open_page(reference=self.server.put("picked.rgba", rgba_bytes(pattern)))
        self.wait_until_ready()
        self.browser.send_file("#pick", path)
        self.assertTrue(wait_for(lambda: self.browser.displayed("#chosen"), 10))
        self.browser.click_element("#go")
        first = self.assertFullScreenStorm()
        self.assertEqual(first["differing"], 0, "the first frame is the chosen picture")
        self.assertEqual(self.browser.js("return __probe.streams.length"), 0,
                         "the screen was captured all the same")
        self.assertKeyEndsFullScreen()


class BuiltIn(StartCase):
    def check_built_in_picture(self, button=None):
        if button:
            self.browser.click_element(button)
        first = self.frame(self.assertFullScreenStorm()["n"])
        expected = built_in_picture(self.full_width, self.full_height)
        step = self.browser.js("return __probe.step")
        columns = (self.full_width + step - 1) // step
        total = 0
        for i, value in enumerate(first["grid"]):
            r, g, b = expected.pixel((i % columns) * step, (i // columns) * step)
            total += abs((value >> 16) - r) + abs((value >> 8 & 255) - g) + abs((value & 255) - b)
        # Decoded and scaled by another program: close, not the same to the last bit.
        self.assertLess(total / (3 * len(first["grid"])), 6, "not the built-in picture")
        self.assertEqual(self.browser.js("return __probe.choosers"), 0)
        self.assertKeyEndsFullScreen()


class RefusedCapture(BuiltIn):
    capture = {"chromium": "refuse"}

    def test_a_refused_capture_says_so_and_offers_the_built_in_picture(self):
        self.start()
        # Refused by the visitor, or failing (Chromium's stand-in, headless Firefox).
        self.assertTrue(wait_for(lambda: re.search(
            "screen was not shared|could not take a picture of the screen",
            self.browser.js("return document.querySelector('#message').textContent")), 10),
            "no words for the refusal")
        self.assertTrue(self.browser.displayed("#builtin"), "no offer of the built-in picture")
        self.assertFalse(self.storming())
        self.assertEqual(self.frame_count(), 0, "a frame was drawn")
        self.check_built_in_picture("#builtin")


class NoCapture(BuiltIn):
    # A browser without screen capture, as on most phones.
    browser_scripts = NO_CAPTURE

    def test_the_built_in_picture_when_the_browser_has_no_capture(self):
        self.start()
        self.check_built_in_picture()

    def test_a_start_while_a_slow_picture_loads_leaves_one_storm(self):
        # The address's picture still on its way when the visitor starts the storm of the
        # built-in picture: arriving later, it starts no second storm beside it, whose frames
        # would run in the same animation frames as the first one's.
        slow, held = self.server.put_held("slow.png", self.pattern._png(), "image/png")
        self.open_page("?picture=" + slow)
        self.wait_until_ready()
        self.assertTrue(held.asked.wait(30), "the page never asked for the picture")
        self.browser.click_element("#go")
        self.assertTrue(self.wait_for_frames(2), "no storm of the built-in picture")
        held.release()
        self.assertTrue(held.answered.wait(30), "the picture was never sent")
        since = self.frame_count()
        self.assertTrue(self.wait_for_frames(since + 30), "the storm stopped")
        # Two storms would draw two frames at each animation frame's time; one storm draws one
        # (the browser may give two frames the same time now and then, as the window changes).
        times = [frame["t"] for frame in self.frames(since)]
        self.assertGreater(len(set(times)), 0.9 * len(times),
                           "two storms, each drawing in the same animation frames")

    def test_leaving_full_screen_another_way_ends_it_too(self):
        if self.browser.name in NO_FULL_SCREEN:
            self.skipTest("headless Firefox denies full screen")
        self.start()
        self.assertFullScreenStorm()
        self.browser.js("document.exitFullscreen()")  # as the browser's own Escape does
        self.assertTrue(wait_for(lambda: not self.storming(), 10), "the storm goes on")
        self.assertTrue(self.browser.displayed("#go"))


def built_in_picture(width, height):
    """desktop.jpg as large as it takes to cover width x height, centred, by ImageMagick."""
    with tempfile.NamedTemporaryFile(suffix=".ppm") as f:
        subprocess.run(["convert", os.path.join(page_dir(), "desktop.jpg"), "-resize",
                        f"{width}x{height}^", "-gravity", "center", "-extent",
                        f"{width}x{height}", f"ppm:{f.name}"], check=True, timeout=60)
        return Frame.load(f.name)


class OwnFolder(WebCase):
    browser_scripts = NO_CAPTURE

    def test_nothing_is_fetched_from_outside_the_pages_folder(self):
        self.open_page()
        self.wait_until_ready()
        self.browser.click_element("#go")
        self.assertTrue(self.wait_for_frames(2), "no storm over the built-in picture")
        # Its own files by their address, without the version's query.
        fetched = self.browser.js(
            "return performance.getEntriesByType('resource').map(e => e.name.split('?')[0])")
        # The probe's reference picture is the cases' own, as are the scripts the server puts
        # into pages for a browser that cannot.
        outside = [url for url in fetched if not url.startswith(self.server.root)
                   or url.startswith(self.server.root + "test/") and not url.endswith(".rgba")
                   and url[len(self.server.root):] not in self.server.scripts_paths()]
        self.assertEqual(outside, [])
        for name in ("storm.wasm", "storm.js", "desktop.jpg"):
            self.assertIn(self.server.root + name, fetched)
