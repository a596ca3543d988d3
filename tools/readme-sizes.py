#!/usr/bin/env python3
"""Compares every size that README.md states, "N bytes", with the built file it names, and names
each size that differs, each file that is not there and each size that names no file it knows.

    python3 tools/readme-sizes.py [--readme README.md] [--root .]

A size belongs to the nearest name of a file before it in its paragraph (a table row, a line
of a block); FILES below says where each name's file is, under the root (the top of the
repository). The README's commands (tools/readme-commands.py) run it after the builds.
Exit code 1 on any mismatch.
"""

import argparse
import io
import os
import re
import subprocess
import sys
import tarfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

DEB = "build/native/package/orvane_{version}_amd64.deb"
# A name as the README writes it (a regular expression; a group (?P<version>...) is put into
# the path) and where its file is: a path under the root, (package, member) for a file inside
# the Debian package, or a list of paths for their sum.
FILES = [
    (r"build/win64/Orvane\.scr", "build/win64/Orvane.scr"),
    (r"build/win32/Orvane\.scr", "build/win32/Orvane.scr"),
    (r"OrvaneSetup\.exe", "build/win64/OrvaneSetup.exe"),
    (r"orvane_(?P<version>[0-9.]+)_amd64\.deb", DEB),
    (r"orvane-(?P<version>[0-9.]+)-1\.x86_64\.rpm",
     "build/native/package/orvane-{version}-1.x86_64.rpm"),
    (r"build/native/orvane\b(?![-_.])", "build/native/orvane"),
    (r"/usr/libexec/xscreensaver/orvane\b(?![-_.])",
     (DEB, "./usr/libexec/xscreensaver/orvane")),
] + [(re.escape(name), f"build/web/{name}") for name in (
    "index.html", "page.css", "storm-loader.js", "storm.js", "storm.wasm", "desktop.jpg",
    "manifest.webmanifest", "sw.js", "favicon.ico", "icon-192.png", "icon-512.png",
    "icon-maskable.png", "apple-touch-icon.png", "preview.jpg")] + [
    # What the page's benchmark holds to its budget: the page without its picture and icons.
    (r"[Tt]he page's own files", [f"build/web/{name}" for name in (
        "index.html", "page.css", "storm-loader.js", "storm.js", "storm.wasm",
        "manifest.webmanifest", "sw.js")])]

SIZE = re.compile(r"\b(\d{1,3}(?:,\d{3})+|\d+) bytes\b")
# Every name at once, its groups left out (two hold a version).
NAMES = re.compile("|".join(f"(?:{pattern.replace('(?P<version>', '(?:')})" for pattern, _ in FILES))


def project_version(root):
    """The version in CMakeLists.txt's project(), for the packages' names."""
    try:
        with open(os.path.join(root, "CMakeLists.txt")) as f:
            found = re.search(r"project\(\S+\s+VERSION\s+([0-9.]+)", f.read())
        return found.group(1) if found else None
    except OSError:
        return None


def stated_sizes(text):
    """(line number, name, bytes) of each size the text states; name None where no file's name
    comes before it in its paragraph."""
    sizes = []
    paragraph = ""
    for number, line in enumerate(text.splitlines(), 1):
        paragraph = "" if not line.strip() else paragraph + "\n"
        start = len(paragraph)
        paragraph += line
        for size in SIZE.finditer(line):
            names = list(NAMES.finditer(paragraph, 0, start + size.start()))
            name = names[-1].group(0) if names else None
            sizes.append((number, name, int(size.group(1).replace(",", ""))))
    return sizes


def where(name, root):
    """Where the file named so is: a path, (package path, member) or a list of paths."""
    for pattern, place in FILES:
        found = re.fullmatch(pattern, name)
        if found:
            version = found.groupdict().get("version") or project_version(root)
            fill = lambda path: os.path.join(root, path.format(version=version))
            if isinstance(place, list):
                return [fill(path) for path in place]
            return fill(place) if isinstance(place, str) else (fill(place[0]), place[1])
    raise KeyError(name)


def actual_size(place):
    """The file's size in bytes, or None where it is not there."""
    if isinstance(place, str):
        return os.path.getsize(place) if os.path.isfile(place) else None
    if isinstance(place, list):
        sizes = [actual_size(path) for path in place]
        return None if None in sizes else sum(sizes)
    package, member = place
    if not os.path.isfile(package):
        return None
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", package], capture_output=True)
    if tar.returncode != 0:
        return None
    with tarfile.open(fileobj=io.BytesIO(tar.stdout)) as archive:
        try:
            return archive.getmember(member).size
        except KeyError:
            return None


def describe(place):
    if isinstance(place, list):
        return " + ".join(place)
    return place if isinstance(place, str) else f"{place[1].lstrip('./')} in {place[0]}"


def mismatches(text, root):
    """What differs between the sizes the text states and the files under root, as messages;
    and the number of sizes that matched."""
    problems, matched = [], 0
    for line, name, stated in stated_sizes(text):
        if name is None:
            problems.append(f"line {line}: {stated} bytes, but no file's name before it in its "
                            f"paragraph")
            continue
        place = where(name, root)
        size = actual_size(place)
        if size is None:
            problems.append(f"line {line}: {name}: {describe(place)} is not there (not built?)")
        elif size != stated:
            problems.append(f"line {line}: {name}: the README says {stated} bytes, "
                            f"{describe(place)} has {size}")
        else:
            matched += 1
    return problems, matched


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--readme", action="append", help="a document to check (default: README.md "
                   "and the documents of docs/)")
    p.add_argument("--root", default=REPO, help="where the built files are (build/... under it)")
    args = p.parse_args()
    documents = args.readme or [os.path.join(REPO, "README.md")] + sorted(
        os.path.join(REPO, "docs", n) for n in os.listdir(os.path.join(REPO, "docs"))
        if n.endswith(".md"))
    problems, matched = [], 0
    for document in documents:
        with open(document) as f:
            found, count = mismatches(f.read(), args.root)
        problems += [f"{os.path.relpath(document, REPO)}: {p}" for p in found]
        matched += count
    for problem in problems:
        print(f"readme-sizes: {problem}", file=sys.stderr)
    print(f"readme-sizes: {matched} sizes as built, {len(problems)} not")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
