#!/usr/bin/env python3
"""The installed page's folder holds the page's files and nothing else (no build files, no
benchmark, no cases), every one of them something; its manifest names the icons it holds, a
maskable one among them, and they and the page's touch icon are the saver's own icon enlarged
pixel for pixel (the maskable one and the touch icon on the page's background); the page says
what it is (a description, Open Graph's title, description and picture, which is there, a
JPEG of the size link previews show).

    PYTHONPATH=tests tests/web/site_files.py build/web/site
"""

import argparse
import html.parser
import json
import os
import subprocess
import sys
import tempfile

from harness import REPO_ROOT
from harness.frames import Frame

EXPECTED = {"index.html", "page.css", "storm-loader.js", "storm.js", "storm.wasm",
            "desktop.jpg", "manifest.webmanifest", "sw.js", "favicon.ico", "icon-192.png",
            "icon-512.png", "icon-maskable.png", "apple-touch-icon.png", "preview.jpg"}
# Each icon's size, how many times the saver's 32 x 32 icon is enlarged in it, and the margin of
# the page's background around it.
ICONS = {"icon-192.png": (192, 6, 0), "icon-512.png": (512, 16, 0),
         "icon-maskable.png": (512, 12, 64), "apple-touch-icon.png": (180, 5, 10)}
BACKGROUND = (0x10, 0x14, 0x1c)
PREVIEW_SIZE = (1200, 630)
SAVER_ICON = os.path.join(REPO_ROOT, "src", "resources", "art", "orvane.ico")


class HeadReader(html.parser.HTMLParser):
    """The page's <meta> (by name or property) and <link> (by rel) elements."""

    def __init__(self, text):
        super().__init__()
        self.meta, self.links = {}, {}
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and (attrs.get("name") or attrs.get("property")):
            self.meta[attrs.get("name") or attrs.get("property")] = attrs.get("content", "")
        elif tag == "link" and attrs.get("rel"):
            self.links[attrs["rel"]] = attrs.get("href")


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
    icons = manifest.get("icons", [])
    if not any(entry.get("purpose") == "maskable" for entry in icons):
        problems.append("the manifest names no maskable icon")
    with open(os.path.join(site, "index.html")) as f:
        page = HeadReader(f.read())
    touch = page.links.get("apple-touch-icon")
    if not touch:
        problems.append("the page names no apple-touch-icon")
    named = [(entry["src"], entry["sizes"]) for entry in icons] + [(touch, "180x180")] * bool(touch)
    for src, sizes in named:
        # The page asks for its files by their version (?v=...), the same file.
        src = src.split("?", 1)[0]
        path = os.path.join(site, src)
        if not os.path.isfile(path):
            problems.append(f"the page's {src} is not there")
            continue
        if src not in ICONS:
            problems.append(f"{src}: no such icon expected")
            continue
        size, scale, margin = ICONS[src]
        big = pixels(path)
        if (big.width, big.height) != (size, size) or sizes != f"{size}x{size}":
            problems.append(f"{src} is {big.width} x {big.height}, named {sizes}")
            continue
        wrong = sum(big.pixel(margin + x * scale + scale // 2, margin + y * scale + scale // 2)
                    != icon.pixel(x, y) for y in range(icon.height) for x in range(icon.width))
        if wrong:
            problems.append(f"{src}: {wrong} pixels are not the saver's icon's")
        edge = [big.pixel(x, y) for x in range(size) for y in (0, size - 1)] if margin else []
        if any(p != BACKGROUND for p in edge):
            problems.append(f"{src}: its margin is not the page's background")

    for name in ("description", "og:title", "og:description", "og:image", "og:image:alt"):
        if not page.meta.get(name, "").strip():
            problems.append(f"the page has no {name}")
    if page.meta.get("color-scheme") != "dark":
        problems.append("the page names no dark color-scheme")
    preview = page.meta.get("og:image", "").rsplit("/", 1)[-1].split("?", 1)[0]
    if preview in found:
        picture = pixels(os.path.join(site, preview))
        if (picture.width, picture.height) != PREVIEW_SIZE:
            problems.append(f"{preview} is {picture.width} x {picture.height}")
        if len(set(picture.pixels)) < 1000:
            problems.append(f"{preview} shows hardly anything")
    else:
        problems.append(f"the page's preview {preview!r} is not there")
    for problem in problems:
        print("site_files:", problem)
    print(f"site_files: {len(found)} files in {site}" + (", as expected" if not problems else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("site", help="the folder the page was installed into")
    sys.exit(main(p.parse_args().site))
