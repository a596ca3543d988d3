#!/usr/bin/env python3
"""Runs the end-to-end cases of orvane under tests/hack/cases/, with tests/ on PYTHONPATH as
ctest runs it:

    PYTHONPATH=tests tests/hack/run_cases.py --orvane build/native/orvane --build build/native \
        [test_storm ...]

Without names, every module of cases but the daemon's, the RPM's and the distributions' builds.
"""

import argparse
import os
import sys

from hack import case
from harness.runner import run, select

# The daemon's, the RPM's and the distributions' modules, which ctest runs as tests of their own
# names; all others are what runs by default (ctest runs each as hack_e2e_<area>).
OWN_TESTS = {"test_daemon", "test_rpm", "test_distribution"}


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--orvane", required=True, help="the orvane program")
    p.add_argument("--build", required=True, help="its build folder (for cmake --install, cpack)")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all but the "
                   "daemon's and the RPM's)")
    args = p.parse_args()
    case.configure(os.path.abspath(args.orvane), os.path.abspath(args.build))
    tests = select("hack.cases", args.names)
    if not args.names:
        tests = [t for t in tests if type(t).__module__.rsplit(".", 1)[-1] not in OWN_TESTS]
    return run(tests)


if __name__ == "__main__":
    sys.exit(main())
