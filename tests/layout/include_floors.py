#!/usr/bin/env python3
"""Reads the quoted #include lines of src/ and fails on any that runs up a floor.

The folders of src/ build on each other in floors: core, then the storm, then the platform seam,
then the form toolkit, then what the areas share of the shared module (shared), then the areas,
which build on all of these and on nothing of each other but what the table allows; the
program's top imports everything and is imported by nothing. The other front ends' folders take
what src/front_ends.toml gives them: core and the storm. A portable file (one outside a win32/ folder) includes nothing from a
win32/ folder, or it would not build off Windows.

    include_floors.py SRC_DIR
"""

import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from harness.front_ends import front_ends  # noqa: E402

GROUND = ["core", "storm", "platform", "forms", "shared"]
AREA = GROUND + ["resources"]

# folder: the other folders its files may include.
FLOORS = {
    "core": [],
    "storm": ["core"],
    "platform": ["core"],
    "forms": ["core", "platform"],
    "shared": ["core", "platform", "forms"],
    "preview": AREA,
    "saver": AREA,
    "button": AREA,
    "settings": AREA + ["button"],
    "program": AREA + ["preview", "saver", "button", "settings"],
    "resources": [],
}
# The front ends' own folders.
FLOORS.update({f.folder: list(f.floors) for f in front_ends() if f.folder})

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def target_folder(src, source, name):
    """The src/ folder that an include names: the first part of a path from src/, or, for a
    bare name, the including file's own folder. None when no such file exists."""
    if (src / name).is_file():
        return pathlib.PurePosixPath(name).parts[0]
    if (source.parent / name).is_file():
        return source.relative_to(src).parts[0]
    return None


def faults(src):
    found = []
    sources = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    if not sources:
        return [f"{src}: no sources"]
    for source in sources:
        where = source.relative_to(src)
        folder = where.parts[0]
        if folder not in FLOORS:
            found.append(f"{where}: the folder {folder}/ has no floor in {__file__}")
            continue
        portable = "win32" not in where.parts[:-1]
        for name in INCLUDE.findall(source.read_text(encoding="utf-8")):
            to = target_folder(src, source, name)
            if to is None:
                found.append(f'{where}: "{name}" is no file under src/')
            elif to != folder and to not in FLOORS[folder]:
                found.append(f'{where}: "{name}": {folder}/ does not build on {to}/')
            elif portable and "win32" in pathlib.PurePosixPath(name).parts[:-1]:
                found.append(f'{where}: "{name}": a portable file includes a Windows one')
    return found


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("src", help="the src/ folder")
    src = pathlib.Path(p.parse_args().src).resolve()
    found = faults(src)
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
