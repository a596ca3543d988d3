#!/usr/bin/env python3
"""make run and tools/run.sh with a $DISPLAY that cannot be opened: one line that names the
display and how to run headless instead, no traceback, an exit code that is not 0, and nothing
built or started before it. A display that opens with something on it, and none at all, pass
the check silently; one whose screen shows one colour only passes with one line that says the
storm blows apart what the screen shows.

    PYTHONPATH=tests tests/showcase/display_check_test.py
"""

import argparse
import os
import subprocess
import sys
import unittest

from harness import REPO_ROOT
from harness.display import PrivateDisplay
from harness.xvfb import Xvfb

CHECK = os.path.join(REPO_ROOT, "tools", "showcase", "display_check.py")


def free_display():
    """A display number no X server has: no socket, no lock file."""
    number = 99
    while (os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")):
        number += 1
    return f":{number}"


def run(command, display):
    env = {k: v for k, v in os.environ.items() if not k.startswith("MAKE")}
    env.pop("DISPLAY", None)
    if display:
        env["DISPLAY"] = display
    return subprocess.run(command, cwd=REPO_ROOT, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=300)


class DisplayCheckTest(unittest.TestCase):
    def test_a_display_that_cannot_be_opened_is_said_in_one_line(self):
        display = free_display()
        cases = [("make run", ["make", "run"], "env -u DISPLAY make run"),
                 ("tools/run.sh", ["tools/run.sh"], "env -u DISPLAY tools/run.sh")]
        for name, command, headless in cases:
            with self.subTest(name):
                result = run(command, display)
                said = result.stdout + result.stderr
                self.assertNotEqual(result.returncode, 0, said)
                self.assertNotIn("Traceback", said)
                # make adds its own line for the failed recipe; nothing else may come.
                lines = [line for line in said.splitlines() if not line.startswith("make: ***")]
                self.assertEqual(len(lines), 1, said)
                self.assertIn(f"display {display} ", lines[0])
                self.assertTrue(lines[0].endswith(headless), lines[0])

    def test_a_display_that_opens_and_none_pass_silently(self):
        with PrivateDisplay("320x240x24") as shown:
            for name, display in (("a display that opens", shown.name), ("none", None)):
                with self.subTest(name):
                    result = run([sys.executable, CHECK], display)
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertEqual(result.stdout + result.stderr, "")

    def test_a_screen_of_one_colour_is_said_to_be_stormed_as_it_is(self):
        with Xvfb("320x240x24") as xvfb:  # nothing on it: black
            result = run([sys.executable, CHECK, "--command", "make run"], xvfb.display)
            said = result.stdout + result.stderr
            self.assertEqual(result.returncode, 0, said)
            self.assertEqual(len(said.splitlines()), 1, said)
            self.assertIn(f"the screen of {xvfb.display} shows one colour only", said)
            self.assertIn("storm what the screen shows", said)
            self.assertTrue(said.rstrip().endswith("env -u DISPLAY make run)"), said)


class RunHelpTest(unittest.TestCase):
    """tools/run.sh --help names every showcase, the page among them, and every setting with
    the default the showcases take."""

    def test_every_setting_with_its_default(self):
        sys.path.insert(0, os.path.join(REPO_ROOT, "tools", "showcase"))
        import recording

        saved = sys.argv, dict(os.environ)
        sys.argv = ["showcase", "--scr", "Orvane.scr"]
        for name in [n for n in os.environ if n.startswith("ORVANE_RUN_")]:
            del os.environ[name]  # the settings' own defaults
        try:
            defaults = vars(recording.arguments("", "--scr", ""))
        finally:
            sys.argv = saved[0]
            os.environ.clear()
            os.environ.update(saved[1])
        result = run(["tools/run.sh", "--help"], None)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        for name, value in defaults.items():
            if name == "scr":
                continue
            option = "--" + name.replace("_", "-")
            with self.subTest(option):
                said = [line for line in lines if line.split()[:1] == [option]]
                self.assertEqual(len(said), 1, result.stdout)
                shown = os.path.relpath(value, REPO_ROOT) if name == "out" else f"{value:g}"
                self.assertIn(f"ORVANE_RUN_{name.upper()}", said[0])
                self.assertTrue(said[0].endswith(f"[{shown}]"), said[0])
        for shown in ("tools/showcase/web.py", "web-storm.png", "build/web"):
            self.assertIn(shown, result.stdout)


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_known_args()
    unittest.main(verbosity=2)
