"""Any picture the browser can show storms, from ?picture= and from a chosen file: PNG, JPEG,
GIF, WebP, AVIF where the browser has it, and SVG, which is drawn at the screen's size (sharp
to the pixel, whatever size of its own it has, or none). A picture far larger than the screen
is scaled down as it is decoded: the browser holds about as much for its storm as for a
screen-sized picture's."""

import os
import shutil
import subprocess
import tempfile
import threading
import time

from harness.frames import Frame
from harness.waiting import wait_for
from web.case import WebCase

QUADRANTS = ((220, 40, 40), (40, 200, 60), (40, 60, 220), (230, 210, 40))  # top left first
RASTERS = {"png": "image/png", "jpg": "image/jpeg", "gif": "image/gif", "webp": "image/webp",
           "avif": "image/avif"}
# Stripes eight units wide, black and white, across 1024 x 768 units: drawn at the screen's size
# each edge between them is a pixel or so of grey; drawn at a size of the SVG's own (none, or
# 64 x 48) and scaled up, several.
STRIPES = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 768"{size}>'
           '<defs><pattern id="s" width="16" height="768" patternUnits="userSpaceOnUse">'
           '<rect width="8" height="768" fill="#000"/><rect x="8" width="8" height="768" '
           'fill="#fff"/></pattern></defs><rect width="1024" height="768" fill="url(#s)"/>'
           '</svg>')
SAMPLES, SAMPLE_INTERVAL = 6, 0.5
SETTLE_SECONDS = 30


def quadrants(width, height):
    rows = []
    for y in range(height):
        top = y < height // 2
        left, right = QUADRANTS[0:2] if top else QUADRANTS[2:4]
        rows.append(bytes(left) * (width // 2) + bytes(right) * (width - width // 2))
    return Frame.from_rgb(width, height, b"".join(rows))


class Formats(WebCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.mkdtemp(prefix="orvane-web-pictures.")
        png = quadrants(cls.width, cls.height).save(os.path.join(cls.folder, "quadrants.png"))
        cls.files = {}
        for kind, mime in RASTERS.items():
            path = os.path.join(cls.folder, "quadrants." + kind)
            if kind != "png":
                subprocess.run(["convert", png, path], check=True, timeout=120)
            with open(path, "rb") as f:
                cls.files[kind] = (path, cls.server.put("quadrants." + kind, f.read(), mime))
        for name, size in (("stripes.svg", ""), ("small-stripes.svg", ' width="64" height="48"')):
            body = STRIPES.format(size=size).encode()
            path = os.path.join(cls.folder, name)
            with open(path, "wb") as f:
                f.write(body)
            cls.files[name] = (path, cls.server.put(name, body, "image/svg+xml"))
        # Served as no picture in particular, as some servers send SVG.
        cls.files["untyped.svg"] = (None, cls.server.put("untyped.svg", STRIPES.format(
            size="").encode(), "application/octet-stream"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)
        super().tearDownClass()

    def shows(self, kind):
        """Whether the browser shows pictures of the kind at all, the page aside."""
        self.browser.open(self.blank)
        return self.browser.js_async(
            "const image = new Image(); image.onload = () => arguments[1](true);"
            "image.onerror = () => arguments[1](false); image.src = arguments[0];",
            self.files[kind][1])

    def first_canvas(self, query="", chosen=None):
        """The canvas as the storm's first frame shows it (the page's frames held from the
        start), from ?picture= or from a file chosen before the start button."""
        self.hold_from_the_start(True)
        self.addCleanup(self.hold_from_the_start, False)
        self.open_page(query)
        if chosen:
            self.wait_until_ready()
            self.browser.send_file("#pick", chosen)
            self.assertTrue(wait_for(lambda: self.browser.displayed("#chosen"), 10),
                            f"{os.path.basename(chosen)} was not taken")
            self.browser.click_element("#go")
        self.assertTrue(wait_for(lambda: self.browser.js("return __probe.held"), 30),
                        "no storm: " + self.browser.js(
                            "return document.querySelector('#message').textContent"))
        canvas = self.decode(self.browser.js(
            "return document.querySelector('#storm').toDataURL('image/png')"))
        self.browser.js("__probe.hold = false")
        self.assertTrue(self.storming())
        return canvas

    def assertQuadrants(self, canvas):
        w, h = canvas.width, canvas.height
        for (x, y), expected in zip(((w // 4, h // 4), (3 * w // 4, h // 4), (w // 4, 3 * h // 4),
                                     (3 * w // 4, 3 * h // 4)), QUADRANTS):
            got = canvas.pixel(x, y)
            self.assertLess(max(abs(a - b) for a, b in zip(got, expected)), 24,
                            f"at {x}, {y}: {got}, not the picture's {expected}")

    def assertSharpStripes(self, canvas):
        row = [canvas.pixel(x, canvas.height // 2) for x in range(canvas.width)]
        grey = sum(not (all(c < 40 for c in p) or all(c > 215 for c in p)) for p in row)
        edges = sum(row[x][0] // 128 != row[x + 1][0] // 128 for x in range(len(row) - 1))
        self.assertGreater(edges, 100, "no stripes")
        self.assertLess(grey, 0.2 * len(row), "the stripes are blurred: drawn small, scaled up")

    def test_each_kind_of_picture_storms_from_its_address(self):
        for kind in RASTERS:
            with self.subTest(kind=kind):
                if not self.shows(kind):
                    self.skipTest(f"{self.browser.name} shows no {kind}")  # AVIF, in some
                self.assertQuadrants(self.first_canvas("?picture=" + self.files[kind][1]))
                self.browser.press_key("x")

    def test_svg_storms_drawn_at_the_screens_size(self):
        for name in ("stripes.svg", "small-stripes.svg", "untyped.svg"):
            with self.subTest(svg=name):
                self.assertSharpStripes(self.first_canvas("?picture=" + self.files[name][1]))
                self.browser.press_key("x")

    def test_chosen_files_storm(self):
        for name in ("small-stripes.svg", "webp"):
            with self.subTest(file=name):
                canvas = self.first_canvas(chosen=self.files[name][0])
                if name.endswith(".svg"):
                    self.assertSharpStripes(canvas)
                else:
                    self.assertQuadrants(canvas)
                self.browser.press_key("x")
                self.assertTrue(wait_for(lambda: not self.storming(), 10))


class HugePicture(WebCase):
    """The browser's memory while it storms a 12000 x 12000 JPEG (144 million pixels, 576 MB
    decoded whole) against a picture the window's size, printed; bound only loosely."""
    HUGE = 12000
    # About half of what the huge picture decoded whole takes (576 MB; it cost some 750 MB
    # more held whole), far above the spread of the figures (here -10 to +130 MB).
    BOUND_MB = 300

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.mkdtemp(prefix="orvane-web-huge.")
        cls.huge = cls.server.put("huge.jpg", jpeg(cls.HUGE, cls.HUGE), "image/jpeg")
        cls.small = cls.server.put("small.jpg", jpeg(cls.width, cls.height), "image/jpeg")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)
        super().tearDownClass()

    def storming_memory(self, address, enough=None):
        """The browser's memory (its processes' proportional set size, MB) well into a storm
        of the picture at address: the least of a few samples with the frames held, the
        probe's own copies of them let go. With enough, sampled on (for at most
        SETTLE_SECONDS) until the least is below it: a browser lets go of what it decoded on
        the way when it gets round to it, later on a busy machine."""
        self.open_page("?picture=" + address)
        self.assertTrue(self.wait_for_frames(30, timeout=120), "no storm")
        self.browser.js("__probe.hold = true; __probe.frames.length = 0")
        samples = []
        deadline = time.monotonic() + SETTLE_SECONDS
        while len(samples) < SAMPLES or (enough is not None and min(samples) >= enough
                                         and time.monotonic() < deadline):
            time.sleep(SAMPLE_INTERVAL)  # a measurement over time, not a wait
            samples.append(browser_memory_mb(self.browser))
        self.browser.js("__probe.hold = false")
        return min(samples)

    def test_a_huge_picture_takes_about_a_screens_memory(self):
        small = self.storming_memory(self.small)
        self.browser.press_key("x")
        huge = self.storming_memory(self.huge, enough=small + self.BOUND_MB)
        print(f"\n{self.browser.name}: storming a {self.width} x {self.height} JPEG: {small:.0f} "
              f"MB; a {self.HUGE} x {self.HUGE} JPEG: {huge:.0f} MB ({huge - small:+.0f} MB, "
              f"{huge / small:.2f} times)", flush=True)
        self.assertTrue(self.wait_for_frames(self.frame_count() + 1), "the storm stopped")
        frame = self.frames()[-1]
        self.assertEqual((frame["width"], frame["height"]), (self.width, self.height))
        self.assertLess(huge - small, self.BOUND_MB, "the huge picture is held whole")


def jpeg(width, height):
    """A JPEG of width x height, by cjpeg from rows written as they go (no whole picture in
    this process's memory): bands of colour that change every 64 rows."""
    encoder = subprocess.Popen(["cjpeg", "-quality", "80"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE)
    out = []
    reader = threading.Thread(target=lambda: out.append(encoder.stdout.read()))
    reader.start()
    encoder.stdin.write(b"P6\n%d %d\n255\n" % (width, height))
    line = bytes((x * 7) & 255 for x in range(width * 3))
    for y in range(height):
        if y % 64 == 0:
            band = bytes(((v + y // 64 * 37) & 255) for v in line)
        encoder.stdin.write(band)
    encoder.stdin.close()
    reader.join()
    if encoder.wait() != 0:
        raise RuntimeError("cjpeg failed")
    return out[0]


def browser_memory_mb(browser):
    """The proportional set size of every process of the browser's session (its driver's
    process group: the browser and its children), in MB."""
    group = browser_group(browser)
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[2]) != group:
                continue
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except (OSError, ValueError, IndexError):
            continue
    return total / 1024


def browser_group(browser):
    return os.getpgid(browser.process.pid)
