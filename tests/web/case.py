"""The base class of the page's cases: one page server and one browser per class (headless
Chromium or Firefox, or WebKitGTK on a private X server, as the runner says), the probe's
frames read back, and the test pictures."""

import base64
import os
import re
import subprocess
import tempfile
import unittest

from harness import REPO_ROOT
from harness.browsers import WEBKIT_LACKS, open_browser
from harness.frames import Frame, desktop_pattern, pattern_position
from harness.server import PageServer
from harness.waiting import wait_for

_config = {"page": os.environ.get("ORVANE_WEB_PAGE"), "browser": "chromium"}


def configure(page_dir, browser="chromium"):
    _config["page"] = page_dir
    _config["browser"] = browser


def page_dir():
    return _config["page"]


def browser_name():
    return _config["browser"]


def project_version():
    """The version project() gives in the tree's CMakeLists.txt."""
    with open(os.path.join(REPO_ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(Orvane VERSION ([0-9.]+)", f.read())[1]


# A browser without screen capture, as on most phones.
NO_CAPTURE = ("if (window.MediaDevices) delete MediaDevices.prototype.getDisplayMedia;"
              "if (navigator.mediaDevices) delete navigator.mediaDevices.getDisplayMedia;",)


def rgba_bytes(frame):
    """The frame as the canvas holds it: red, green, blue, alpha bytes."""
    rgb = frame.rgb_bytes()
    out = bytearray(frame.width * frame.height * 4)
    out[0::4], out[1::4], out[2::4] = rgb[0::3], rgb[1::3], rgb[2::3]
    out[3::4] = b"\xff" * (frame.width * frame.height)
    return bytes(out)


class WebCase(unittest.TestCase):
    capture = None        # the screen capture's answer: "accept", "refuse" or the browser's own
                          # (or a dict of them by browser)
    browser_scripts = ()  # scripts run in every page before its own
    less_motion = False   # the system asks for less motion
    phone = False         # a phone's touch screen, no keyboard or mouse (or its width,
                          # height and device pixel ratio)
    lacks = {}            # browser: what it lacks that the class needs (the class is skipped)

    @classmethod
    def setUpClass(cls):
        if browser_name() in cls.lacks:
            raise unittest.SkipTest(f"{browser_name()}: {cls.lacks[browser_name()]}")
        if browser_name() == "webkit":
            capture = cls.capture.get("webkit") if isinstance(cls.capture, dict) else cls.capture
            for needed, what in ((cls.phone, "phone"), (capture == "accept", "capture")):
                if needed:
                    raise unittest.SkipTest(f"webkit: {WEBKIT_LACKS[what]}")
        cls.server = PageServer(cls.served_folder())
        cls.blank = cls.server.put("blank.html", b"<!doctype html><title>blank</title>",
                                   "text/html")
        try:
            capture = cls.capture
            if isinstance(capture, dict):
                capture = capture.get(browser_name())
            cls.browser = open_browser(browser_name(), capture, cls.browser_scripts,
                                       cls.less_motion, cls.phone)
        except BaseException:
            cls.server.close()
            raise
        # A browser that cannot put the probe into pages itself has the server do it.
        cls.server.inject(getattr(cls.browser, "page_scripts", ()))
        cls.browser.open(cls.blank)
        cls.width, cls.height = cls.browser.js("return [innerWidth, innerHeight]")
        cls.pattern = desktop_pattern(cls.width, cls.height)
        cls.pattern_url = cls.server.put("pattern.png", cls.pattern._png(), "image/png")
        cls.pattern_raw = cls.server.put("pattern.rgba", rgba_bytes(cls.pattern))

    @classmethod
    def served_folder(cls):
        """The folder the class's server serves: the installed page's."""
        return page_dir()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    @classmethod
    def full_screen_size(cls):
        """The viewport's size in full screen, as a page that goes full screen gets it."""
        page = cls.server.put("full.html", b"<!doctype html><button id=full onclick="
                              b"'document.documentElement.requestFullscreen()'>full</button>"
                              b"<script>addEventListener('resize', () => window.resized = 1)"
                              b"</script>", "text/html")
        cls.browser.open(page)
        cls.browser.click_element("#full")
        # WebKit's window takes its full-screen size a moment after the page is full screen.
        resized = " && window.resized" if cls.browser.name == "webkit" else ""
        size = wait_for(lambda: cls.browser.js(
            f"return document.fullscreenElement{resized} && [innerWidth, innerHeight]"), 10)
        cls.browser.js("document.exitFullscreen()")
        cls.browser.open(cls.blank)
        return size

    def setUp(self):
        self.browser.open(self.blank)

    # --- the page -------------------------------------------------------------------------------

    def page(self, query=""):
        return self.server.root + "index.html" + query

    def go_offline(self):
        """No network: the browser's own switch, and the page's server gone; for a browser
        that has no switch and whose probe the server puts into pages, the page's files alone
        unreachable."""
        self.browser.set_offline(True)
        if self.server.scripts:
            self.server.offline = True
        else:
            self.server.close()

    def open_page(self, query="", reference=None):
        """Opens the page and has the probe compare its frames with reference (a /test/ raw
        picture, the pattern's by default)."""
        self.browser.open(self.page(query))
        self.browser.js_async("__probe.load(arguments[0]).then(arguments[1])",
                              reference or self.pattern_raw)

    def wait_until_ready(self):
        """Until the page's module runs and its start button works."""
        self.assertTrue(wait_for(lambda: self.browser.js(
            "return typeof _orvane_frame === 'function'"), 30), "the page never got ready")

    def hold_from_the_start(self, hold):
        """Whether the next pages' animation frames wait from the first on (see probe.js)."""
        self.browser.open(self.blank)
        self.browser.js("localStorage.setItem('__probeHold', arguments[0] ? '1' : '0')", hold)

    def storm_pattern(self):
        """The page storming the pattern, from ?picture=, once its first frame is drawn."""
        self.open_page("?picture=" + self.pattern_url)
        self.assertTrue(self.wait_for_frames(1), "the page drew no frame of the pattern")

    def frames(self, since=0):
        """The probe's frames from number since on, without their grids."""
        return self.browser.js("return __probe.read(arguments[0])", since)

    def frame(self, n):
        """Frame number n with its grid of samples."""
        return self.browser.js("return __probe.frame(arguments[0])", n)

    def frame_count(self):
        return self.browser.js("return __probe.count")

    def wait_for_frames(self, count, timeout=30):
        return wait_for(lambda: self.frame_count() >= count, timeout)

    def storming(self):
        return self.browser.displayed("#storm") and not self.browser.displayed("#go")

    # --- looking at frames ----------------------------------------------------------------------

    def shifts(self, frame):
        """(x, y, dx, dy) of the frame's grid: how far the pattern's pixel shown at (x, y) is
        from its own place."""
        step = self.browser.js("return __probe.step")
        columns = (frame["width"] + step - 1) // step
        result = []
        for i, value in enumerate(frame["grid"]):
            x, y = (i % columns) * step, (i // columns) * step
            px, py = pattern_position(((value >> 16) & 255, (value >> 8) & 255, value & 255))
            result.append((x, y, x - px, y - py))
        return result

    def assertFitted(self, frame):
        """Each sampled pixel of the frame shows the pattern's pixel that covering the frame,
        centred, puts there (to within the smoothing of a scaled picture)."""
        w, h, pw, ph = frame["width"], frame["height"], self.width, self.height
        scale = max(w / pw, h / ph)
        left, top = (w - pw * scale) / 2, (h - ph * scale) / 2
        step = self.browser.js("return __probe.step")
        columns = (w + step - 1) // step
        near = 0
        for i, value in enumerate(frame["grid"]):
            x, y = (i % columns) * step, (i // columns) * step
            px, py = pattern_position(((value >> 16) & 255, (value >> 8) & 255, value & 255))
            ex, ey = (x + 0.5 - left) / scale, (y + 0.5 - top) / scale
            near += abs(px - ex) <= 2 and abs(py - ey) <= 2
        # Smoothing mixes neighbours where the pattern's colours wrap round (every 256 pixels).
        self.assertGreater(near, 0.9 * len(frame["grid"]), "not the picture fitted anew")

    def held_canvas_and_screen(self):
        """The canvas's pixels and a screenshot, the page's animation frames held between."""
        self.browser.js("__probe.hold = true")
        held = self.browser.js("return __probe.held")
        self.assertTrue(wait_for(lambda: self.browser.js("return __probe.held") > held, 10))
        canvas = self.decode(self.browser.js(
            "return document.querySelector('#storm').toDataURL('image/png')"))
        shot = self.screenshot()
        self.browser.js("__probe.hold = false")
        return canvas, shot

    def screenshot(self):
        """The viewport as the browser composites it."""
        return self.decode(self.browser.screenshot_png())

    @staticmethod
    def decode(png):
        """A PNG's pixels, decoded by ImageMagick; png as bytes or as a data: address."""
        if isinstance(png, str):
            png = base64.b64decode(png.split(",", 1)[1])
        with tempfile.NamedTemporaryFile(suffix=".ppm") as f:
            subprocess.run(["convert", "png:-", f"ppm:{f.name}"], input=png, check=True,
                           timeout=60)
            return Frame.load(f.name)
