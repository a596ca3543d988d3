#!/usr/bin/env python3
"""Makes the README's picture of the storm, docs/storm.png, from the storm's own frames: orvane's
storm window (the proof's frame writer, tests/proof/hack_frames.cpp) blows over the built-in
desktop picture on a private Xvfb, seeded by a fixed time of day, and the frame half-way
through the first sweep is the picture: the storm's smears on one side, the clean desktop
sweeping in on the other. The same build gives the same pixels every time.

    PYTHONPATH=tests tools/readme-picture.py [--writer PROGRAM] [--check]

--check makes it afresh and compares it, pixel for pixel, with the committed docs/storm.png:
exit code 1 when they differ (make test runs it so).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import zlib

from harness.frames import Frame
from harness.xvfb import Xvfb

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PICTURE = os.path.join(REPO, "docs", "storm.png")
WRITER = os.path.join(REPO, "build", "native", "tests", "proof", "proof_hack_frames")
WIDTH, HEIGHT = 960, 540
# The storm's start, which seeds it, and the frame taken: the first scatter runs 30001 passes,
# then the sweep 5 pixels a pass; half-way across the screen, at the end of a frame (at this
# width a sweep's frame holds two passes, and within one the window still shows the clean
# picture where the frame before left it).
START = "09:41:07.250"
PASSES = 30098


def make(writer):
    with tempfile.TemporaryDirectory(prefix="orvane-picture.") as work:
        desktop = os.path.join(work, "desktop.ppm")
        subprocess.run([sys.executable, os.path.join(REPO, "tools", "desktop-picture.py"),
                        desktop, str(WIDTH), str(HEIGHT)], check=True)
        with Xvfb(f"{WIDTH + 40}x{HEIGHT + 40}x24") as xvfb:
            subprocess.run([writer, desktop, work, START, str(PASSES)], check=True,
                           stdin=subprocess.DEVNULL,
                           env=dict(os.environ, DISPLAY=xvfb.display))
        return Frame.load(os.path.join(work, f"{PASSES}.ppm"))


def load_png(path):
    """The pixels of a PNG as Frame.save writes one: 8-bit RGB, rows unfiltered."""
    with open(path, "rb") as f:
        data = f.read()
    pos, width, height, packed = 8, 0, 0, b""
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            if body[8:10] != b"\x08\x02":
                raise ValueError(f"{path}: not 8-bit RGB")
        elif kind == b"IDAT":
            packed += body
        pos += 12 + length
    raw = zlib.decompress(packed)
    stride = width * 3 + 1
    if any(raw[y * stride] != 0 for y in range(height)):
        raise ValueError(f"{path}: filtered rows")
    rgb = b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(height))
    return Frame.from_rgb(width, height, rgb)


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--writer", default=WRITER, help="the frame writer (default: the native "
                   "build's proof_hack_frames)")
    p.add_argument("--check", action="store_true", help="compare with docs/storm.png instead "
                   "of writing it")
    args = p.parse_args()
    made = make(args.writer)
    if not args.check:
        made.save(PICTURE)
        print(f"readme-picture: {os.path.relpath(PICTURE, REPO)}, {WIDTH} x {HEIGHT}, "
              f"after {PASSES} passes")
        return 0
    try:
        committed = load_png(PICTURE)
    except (OSError, ValueError) as e:
        print(f"readme-picture: {e}")
        return 1
    if committed != made:
        print(f"readme-picture: {os.path.relpath(PICTURE, REPO)} is not the storm's frame that "
              f"this tool makes: run tools/readme-picture.py")
        return 1
    print(f"readme-picture: {os.path.relpath(PICTURE, REPO)} is the storm's frame after "
          f"{PASSES} passes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
