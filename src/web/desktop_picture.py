#!/usr/bin/env python3
"""Makes the page's built-in desktop picture, the one the storm blows over when there is no
screen to capture: the dialog's photograph stretched over a 1920 x 1080 desktop, the way
`make run` makes the desktop that it storms (tools/showcase/recording.py).

    desktop_picture.py PHOTO OUTPUT.jpg
"""

import argparse
import subprocess
import sys

WIDTH, HEIGHT = 1920, 1080


def main(photo, output):
    size = f"{WIDTH}x{HEIGHT}"
    subprocess.run(["convert", photo, "-resize", f"{size}^", "-gravity", "center",
                    "-extent", size, "-strip", "-quality", "88", output], check=True)


if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("photo", help="the dialog's photograph")
    p.add_argument("output", help="the picture to write (.jpg)")
    args = p.parse_args()
    sys.exit(main(args.photo, args.output))
