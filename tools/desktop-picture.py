#!/usr/bin/env python3
"""Makes the built-in desktop picture: the dialog's photograph over a desktop of the given size
(default 1920 x 1080), as large as it takes to cover it, centred. The page's build makes its
desktop.jpg with it, the one the storm blows over when there is no screen to capture, and
`make run` the desktop that its showcases storm, at their display's size. ImageMagick does the
work; the output's format follows its name (.jpg, .ppm, ...).

    desktop-picture.py OUTPUT [WIDTH HEIGHT]
"""

import argparse
import os
import subprocess
import sys

PHOTO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources", "art",
                     "photo.jpg")


def main(output, width="1920", height="1080"):
    size = f"{int(width)}x{int(height)}"
    subprocess.run(["convert", PHOTO, "-resize", f"{size}^", "-gravity", "center",
                    "-extent", size, "-strip", "-quality", "88", output], check=True)


if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("output", help="the picture to write; its name gives the format")
    p.add_argument("size", nargs="*", default=["1920", "1080"], metavar="WIDTH HEIGHT",
                   help="the desktop's size (default 1920 1080)")
    args = p.parse_args()
    if len(args.size) != 2:
        p.error("the size is a WIDTH and a HEIGHT")
    sys.exit(main(args.output, *args.size))
