#!/usr/bin/env python3
"""Runs the page's cases in headless Chromium under tests/web/cases/.

    run_cases.py --page build/web [test_storm ...]
"""

import argparse
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "cases"))

import web_case  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--page", required=True, help="the built page's folder")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all)")
    args = p.parse_args()
    web_case.configure(os.path.abspath(args.page))
    loader = unittest.TestLoader()
    if args.names:
        suite = loader.loadTestsFromNames(args.names)
    else:
        suite = loader.discover(os.path.join(HERE, "cases"), top_level_dir=os.path.join(HERE, "cases"))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
