#!/usr/bin/env python3
"""Makes the page's link preview (its Open Graph picture): a frame of the page's own storm over
its built-in desktop picture at 1200 x 630, the size link previews show, from the installed
page's module in headless Chromium. The storm is seeded by a fixed time of day and run a fixed
number of passes, so the same page makes the same picture; cjpeg writes it. The committed
src/web/page/preview.jpg is made with it:

    PYTHONPATH=tests tools/page-preview.py build/web/site src/web/page/preview.jpg
"""

import argparse
import base64
import os
import subprocess
import sys

from harness import page_storm
from harness.browsers import open_browser
from harness.server import PageServer
from harness.waiting import wait_for

WIDTH, HEIGHT = 1200, 630
START = (10, 0, 0, 0)  # the time of day the storm starts at, which seeds it
PASSES = 10 * 160      # ten frames of scatter at 60 frames a second: blocks blown about

# The built-in picture fitted as the page fits it, Master filled with it, the storm started with
# the clock at START, then frames 60 a second until PASSES have run; the frame's pixels back.
FRAME = page_storm.SCRIPT + """
const [width, height, start, passes, done] = arguments;
(async () => {
  const picture = await createImageBitmap(await (await fetch("desktop.jpg")).blob());
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  const part = new Int32Array(wasmMemory.buffer,
                              _orvane_fit(picture.width, picture.height, width, height), 4);
  context.imageSmoothingQuality = "high";
  context.drawImage(picture, part[0], part[1], part[2], part[3], 0, 0, width, height);
  const pixels = context.getImageData(0, 0, width, height).data;
  const master = _orvane_picture(width, height);
  new Uint8Array(wasmMemory.buffer, master, pixels.length).set(pixels);
  const display = startedAt(start);
  let run = 0, now = 1000;
  while (run < passes) run += _orvane_frame(now += 1000 / 60);
  const shown = shownBase64(display, pixels.length);
  _orvane_stop();
  return shown;
})().then(done, (error) => done("error: " + error));
"""


def main(site, output):
    server = PageServer(site)
    try:
        browser = open_browser("chromium")
        try:
            browser.open(server.root + "index.html")
            if not wait_for(lambda: browser.js("return typeof _orvane_frame === 'function'"), 30):
                raise SystemExit("page-preview: the page's module never ran")
            frame = browser.js_async(FRAME, WIDTH, HEIGHT, list(START), PASSES)
        finally:
            browser.close()
    finally:
        server.close()
    if frame.startswith("error: "):
        raise SystemExit("page-preview: " + frame)
    rgb = page_storm.rgb_of_rgba(base64.b64decode(frame))
    ppm = b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + rgb
    with open(output, "wb") as f:
        subprocess.run(["cjpeg", "-quality", "85", "-optimize"], input=ppm, stdout=f, check=True)
    print(f"page-preview: {output}, {os.path.getsize(output)} bytes")
    return 0


if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("site", help="the installed page's folder (cmake --install build/web)")
    p.add_argument("output", help="the JPEG to write")
    a = p.parse_args()
    sys.exit(main(a.site, a.output))
