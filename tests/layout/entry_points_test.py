#!/usr/bin/env python3
"""Every entry point of the repository answers --help with what it does: each program or
script that git keeps executable and each Python file that runs as a program prints, with
--help and nothing else running, the first line of its own description (the opening comment of
a shell script, the docstring of a Python one) and exits 0. `make help` names every target of
the Makefile. A module of a package under tests/ runs as Python runs it there, by its name
(`python3 -m harness.xvfb`); every script with tests/ on PYTHONPATH, as ctest and the shell
wrappers run them.

    PYTHONPATH=tests tests/layout/entry_points_test.py [REPO]
"""

import argparse
import ast
import os
import re
import subprocess
import sys
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# Started by other programs, never by a person: the harness's watcher reads its orders on stdin,
# and debian/rules is the Debian package's makefile, which dpkg-buildpackage runs.
NOT_ENTRY_POINTS = {"tests/harness/reaper.py", "debian/rules"}


def tracked():
    """(mode, path) of every file git keeps."""
    listing = subprocess.run(["git", "ls-files", "-s"], cwd=REPO, check=True, capture_output=True,
                             text=True).stdout
    return [(line.split()[0], line.split("\t", 1)[1]) for line in listing.splitlines()]


def runs_as_program(path):
    with open(os.path.join(REPO, path), encoding="utf-8") as f:
        return '__name__ == "__main__"' in f.read()


def entry_points():
    found = []
    for mode, path in tracked():
        if path in NOT_ENTRY_POINTS:
            continue
        if mode == "100755" or (path.endswith(".py") and runs_as_program(path)):
            found.append(path)
    return sorted(found)


def description(path):
    """The first line of what the file says it does."""
    with open(os.path.join(REPO, path), encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".py"):
        doc = ast.get_docstring(ast.parse(text)) or ""
        return doc.strip().splitlines()[0] if doc.strip() else ""
    for line in text.splitlines()[1:]:
        if not line.startswith("#"):
            return ""
        if not line.startswith("# shellcheck "):
            return line.lstrip("# ").strip()
    return ""


def command(path):
    """How the entry point runs: a module of a package under tests/ by its name."""
    if not path.endswith(".py"):
        return [f"./{path}"]
    folder, name = os.path.split(path)
    if folder.startswith("tests/") and os.path.isfile(os.path.join(REPO, folder, "__init__.py")):
        package = os.path.relpath(folder, "tests").replace(os.sep, ".")
        return [sys.executable, "-m", f"{package}.{name[:-3]}"]
    return [sys.executable, path]


def one_line(text):
    return " ".join(text.split())


class EntryPoints(unittest.TestCase):
    def test_each_answers_help_with_what_it_does(self):
        points = entry_points()
        self.assertIn("tools/run.sh", points)
        self.assertIn("tests/harness/xvfb.py", points)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for path in points:
            with self.subTest(path):
                first = description(path)
                self.assertTrue(first, f"{path} says nothing about what it does")
                result = subprocess.run([*command(path), "--help"], cwd=REPO, env=env,
                                        stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                        timeout=60)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertNotIn("Traceback", result.stderr)
                self.assertIn(one_line(first), one_line(result.stdout))

    def test_make_help_names_every_target(self):
        with open(os.path.join(REPO, "Makefile")) as f:
            makefile = f.read()
        presets = re.search(r"^PRESETS := (.*)$", makefile, re.MULTILINE).group(1).split()
        phony = re.search(r"^\.PHONY: (.*)$", makefile, re.MULTILINE).group(1).split()
        targets = [t for t in phony if t != "$(PRESETS)"] + presets
        result = subprocess.run(["make", "--no-print-directory", "-s", "help"], cwd=REPO,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        listed = {line.split()[1] for line in result.stdout.splitlines()
                  if line.startswith("make ") and len(line.split()) > 2}
        self.assertEqual(set(targets) - listed, set(), "targets make help leaves out")
        for line in result.stdout.splitlines():
            self.assertLessEqual(len(line), 100, line)


def main():
    global REPO
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("repo", nargs="?", default=REPO, help="the repository (default: this one)")
    args, rest = p.parse_known_args()
    REPO = os.path.abspath(args.repo)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
