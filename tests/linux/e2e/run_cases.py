#!/usr/bin/env python3
"""Runs the end-to-end cases of orvane under tests/linux/e2e/cases/.

    run_cases.py --orvane build/native/orvane --build build/native [test_storm ...]
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "cases")
sys.path[:0] = [HERE, CASES, os.path.join(HERE, "..", "..", "e2e")]

import linux_case  # noqa: E402
from harness.runner import run, select  # noqa: E402

# Every module but the daemon's, which ctest runs on its own.
DEFAULT = ["test_storm", "test_picture", "test_own_window", "test_hack_conventions",
           "test_command_line", "test_install"]


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--orvane", required=True, help="the orvane program")
    p.add_argument("--build", required=True, help="its build folder (for cmake --install, cpack)")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all but the "
                   "daemon's)")
    args = p.parse_args()
    linux_case.configure(os.path.abspath(args.orvane), os.path.abspath(args.build))
    return run(select(CASES, args.names or DEFAULT))


if __name__ == "__main__":
    sys.exit(main())
