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


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_known_args()
    unittest.main(verbosity=2)
