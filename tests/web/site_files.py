#!/usr/bin/env python3
"""The installed page's folder holds the page's files and nothing else (no build files, no
benchmark, no cases), every one of them something; its manifest names the icons it holds, and
they are the saver's own icon enlarged pixel for pixel.

    PYTHONPATH=tests tests/web/site_files.py build/web/site
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

from harness import REPO_ROOT
from harness.frames import Frame

EXPECTED = {"index.html", "page.css", "storm-loader.js", "storm.js", "storm.wasm",
            "desktop.jpg", "manifest.webmanifest", "sw.js", "favicon.ico", "icon-192.png",
            "icon-512.png"}
SAVER_ICON = os.path.join(REPO_ROOT, "src", "resources", "art", "orvane.ico")


def pixels(path):
    with tempfile.NamedTemporaryFile(suffix=".ppm") as f:
        subprocess.run(["convert", path, "-flatten", f"ppm:{f.name}"], check=True, timeout=60)
        return Frame.load(f.name)


def main(site):
    problems = []
    found = set()
    for folder, dirs, files in os.walk(site):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(folder, name), site))
    if found != EXPECTED:
        problems.append(f"more: {sorted(found - EXPECTED)}, missing: {sorted(EXPECTED - found)}")
    for name in sorted(found & EXPECTED):
        if os.path.getsize(os.path.join(site, name)) == 0:
            problems.append(f"{name} is empty")

    with open(os.path.join(site, "manifest.webmanifest")) as f:
        manifest = json.load(f)
    if manifest.get("display") != "fullscreen" or not manifest.get("name"):
        problems.append(f"the manifest: {manifest}")
    with open(SAVER_ICON, "rb") as f, open(os.path.join(site, "favicon.ico"), "rb") as g:
        if f.read() != g.read():
            problems.append("favicon.ico is not the saver's icon")
    icon = pixels(SAVER_ICON)
    for entry in manifest.get("icons", []):
        size = int(entry["sizes"].split("x")[0])
        path = os.path.join(site, entry["src"])
        if not os.path.isfile(path):
            problems.append(f"the manifest's {entry['src']} is not there")
            continue
        big = pixels(path)
        scale = size // icon.width
        if (big.width, big.height) != (size, size) or size % icon.width:
            problems.append(f"{entry['src']} is {big.width} x {big.height}")
            continue
        wrong = sum(big.pixel(x * scale + scale // 2, y * scale + scale // 2) != icon.pixel(x, y)
                    for y in range(icon.height) for x in range(icon.width))
        if wrong:
            problems.append(f"{entry['src']}: {wrong} pixels are not the saver's icon's")
    for problem in problems:
        print("site_files:", problem)
    print(f"site_files: {len(found)} files in {site}" + (", as expected" if not problems else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("site", help="the folder the page was installed into")
    sys.exit(main(p.parse_args().site))
