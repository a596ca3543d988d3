#!/usr/bin/env python3
"""Checks the pictures that `make run` leaves without a display (tools/readme-commands.py runs
it on the quick run's folder): each shows what its name says. storm.gif and linux-storm.gif
begin with the clean desktop, show the storm, and end with the clean picture the sweep leaves;
saver-storm.png and linux-storm.png are a storm and show no sweep (no band at either edge holds
the desktop moved sideways, as the sweep draws it); saver-sweep.png shows the sweep half-way,
a band of a third to two thirds of the width; saver-start.png shows the storm begun, less of
it than saver-storm.png. Exit code 1 when one does not.

    PYTHONPATH=tests tests/showcase/pictures_check.py OUT
"""

import argparse
import operator
import os
import subprocess
import sys
import tempfile

from harness.frames import Frame

ROW_STEP = 8  # the rows compared, of every picture


def load(path, folder, size=None):
    """A picture file (PNG, a GIF's frames) as Frames, through ImageMagick; size "WxH" scales."""
    name = os.path.join(folder, os.path.basename(path))
    command = ["convert", path]
    command += ["-coalesce"] if path.endswith(".gif") else []
    command += ["-resize", f"{size}!"] if size else []
    subprocess.run([*command, f"{name}-%04d.ppm"], check=True)
    frames = sorted(f for f in os.listdir(folder) if f.startswith(os.path.basename(path) + "-"))
    return [Frame.load(os.path.join(folder, f)) for f in frames]


def difference(frame, desktop):
    """Mean difference of red, green and blue from the desktop's at the same place, over the
    compared rows: a few units for the same picture through a GIF's palette."""
    total = count = 0
    for y in range(0, frame.height, ROW_STEP):
        start = y * frame.width
        for a, b in zip(frame.pixels[start:start + frame.width],
                        desktop.pixels[start:start + frame.width]):
            total += (abs((a >> 16) - (b >> 16)) + abs((a >> 8 & 255) - (b >> 8 & 255))
                      + abs((a & 255) - (b & 255)))
            count += 1
    return total / (3 * count)


def widest_band(frame, desktop, row_step=32, beyond_in_place=False):
    """(width, share): of the bands at the left and the right edge, 5 pixels wide or more, the
    one whose pixels most often equal the desktop's at the other edge (the desktop's left part
    at the right edge, or its right part at the left), and that share of its pixels. With
    beyond_in_place, the share is counted beyond the pixels that equal the desktop where they
    are as well: a part of the desktop the storm has not reached, plain in colour, equals
    itself moved too, and is no sweep."""
    w = frame.width
    rows = [(frame.pixels[y * w:(y + 1) * w], desktop.pixels[y * w:(y + 1) * w])
            for y in range(0, frame.height, row_step)]

    def matches(row, picture, band, moved):
        return sum(map(operator.eq, row[band], picture[moved if moved else band]))

    best = (0, 0.0)
    for width in range(5, w):
        right, left = slice(w - width, w), slice(0, width)
        shares = []
        for band, moved in ((right, left), (left, right)):
            same = sum(matches(row, picture, band, moved) for row, picture in rows)
            if beyond_in_place:
                same -= sum(
                    sum(a == b == c for a, b, c in zip(row[band], picture[moved], picture[band]))
                    for row, picture in rows)
            shares.append(same / (width * len(rows)))
        share = max(shares)
        if share > best[1]:
            best = (width, share)
    return best


def check(out):
    problems = []
    with tempfile.TemporaryDirectory(prefix="orvane-pictures.") as folder:
        desktop = load(os.path.join(out, "desktop.png"), folder)[0]
        for name in ("storm.gif", "linux-storm.gif"):
            frames = load(os.path.join(out, name), folder)
            small = load(os.path.join(out, "desktop.png"), folder,
                         f"{frames[0].width}x{frames[0].height}")[0]
            far = [difference(f, small) for f in frames]
            stormiest = max(range(len(far)), key=far.__getitem__)
            print(f"{name}: {len(frames)} frames; from the desktop: first {far[0]:.1f}, "
                  f"the storm {far[stormiest]:.1f} (frame {stormiest}), last {far[-1]:.1f}")
            if far[0] > 6:
                problems.append(f"{name} does not begin with the clean desktop")
            if far[stormiest] < 10:
                problems.append(f"{name} shows no storm")
            if far[-1] > 6 or stormiest == len(far) - 1:
                problems.append(f"{name} does not end with the clean picture after the storm")
        for name in ("saver-storm.png", "linux-storm.png"):
            frame = load(os.path.join(out, name), folder)[0]
            far = difference(frame, desktop)
            width, share = widest_band(frame, desktop, beyond_in_place=True)
            print(f"{name}: from the desktop {far:.1f}; the likeliest band {width} pixels, "
                  f"{share:.0%} of it the desktop moved, not where it was")
            if far < 10:
                problems.append(f"{name} shows no storm")
            if share > 0.3:
                problems.append(f"{name} shows the sweep: a band of {width} pixels")
        sweep = load(os.path.join(out, "saver-sweep.png"), folder)[0]
        far = difference(sweep, desktop)
        width, share = widest_band(sweep, desktop)
        print(f"saver-sweep.png: from the desktop {far:.1f}; a band of {width} pixels, "
              f"{share:.0%} of it the desktop")
        # A scatter frame shows at most about a tenth; the sweep's band may be in part under
        # the storm's last blocks.
        if share < 0.45:
            problems.append("saver-sweep.png shows no sweep")
        elif not sweep.width / 3 <= width <= sweep.width * 2 / 3:
            problems.append(f"saver-sweep.png shows the sweep, not half-way: a band of {width} "
                            f"of {sweep.width} pixels")
        begun = load(os.path.join(out, "saver-start.png"), folder)[0]
        start = difference(begun, desktop)
        storm = difference(load(os.path.join(out, "saver-storm.png"), folder)[0], desktop)
        print(f"saver-start.png: from the desktop {start:.1f}, saver-storm.png {storm:.1f}")
        if begun.pixels == desktop.pixels or start >= storm:
            problems.append("saver-start.png is not the storm's start")
    for problem in problems:
        print(f"pictures_check: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out", help="the folder make run wrote its pictures into")
    sys.exit(check(p.parse_args().out))
