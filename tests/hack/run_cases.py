#!/usr/bin/env python3
"""Runs the end-to-end cases of orvane under tests/hack/cases/, with tests/ on PYTHONPATH as
ctest runs it:

    PYTHONPATH=tests tests/hack/run_cases.py --orvane build/native/orvane --build build/native \
        [test_storm ...]
"""

import argparse
import os
import sys

from hack import case
from harness.runner import run, select

# Every module but the daemon's and the RPM's, which ctest runs on their own.
DEFAULT = ["test_storm", "test_picture", "test_own_window", "test_hack_conventions",
           "test_command_line", "test_install"]


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--orvane", required=True, help="the orvane program")
    p.add_argument("--build", required=True, help="its build folder (for cmake --install, cpack)")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all but the "
                   "daemon's and the RPM's)")
    args = p.parse_args()
    case.configure(os.path.abspath(args.orvane), os.path.abspath(args.build))
    return run(select("hack.cases", args.names or DEFAULT))


if __name__ == "__main__":
    sys.exit(main())
