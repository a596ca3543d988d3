#!/usr/bin/env python3
"""Runs the end-to-end cases of orvane under tests/linux/e2e/cases/.

    run_cases.py --orvane build/native/orvane --build build/native [test_storm ...]
"""

import argparse
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "cases"))

import linux_case  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--orvane", required=True, help="the orvane program")
    p.add_argument("--build", required=True, help="its build folder (for cmake --install, cpack)")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all but the "
                   "daemon's)")
    args = p.parse_args()
    linux_case.configure(os.path.abspath(args.orvane), os.path.abspath(args.build))
    loader = unittest.TestLoader()
    names = args.names or ["test_storm", "test_picture", "test_own_window",
                          "test_hack_conventions", "test_command_line", "test_install"]
    suite = loader.loadTestsFromNames(names)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
