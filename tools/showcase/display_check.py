#!/usr/bin/env python3
"""Checks the X display that $DISPLAY names before anything is built or started (`make run` and
tools/run.sh run this first): when it cannot be opened, says so in one line with how to run
headless instead, and exits with 1. Exits with 0 when it opens, when $DISPLAY is unset (the
showcases run headless) or when there is no Xlib to ask yet (make deps installs it; the
showcases ask again). A screen that shows one colour only is said to, in one line (the storm
blows apart what the screen shows: it would show nothing there); the exit code is 0 then.

    display_check.py [--command "make run"]
"""

import argparse
import os
import sys

from recording import display_note, display_problem, say

if __name__ == "__main__":
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--command", default="make run",
                   help="the command that runs headless without $DISPLAY (default: make run)")
    command = p.parse_args().command
    problem = display_problem(os.environ.get("DISPLAY"), command)
    if problem:
        say(problem)
    else:
        note = display_note(os.environ.get("DISPLAY"), command)
        if note:
            say(note)
    sys.exit(1 if problem else 0)
