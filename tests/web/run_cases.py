#!/usr/bin/env python3
"""Runs the page's cases in headless Chromium under tests/web/cases/.

    run_cases.py --page build/web [test_storm ...]
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "cases")
sys.path[:0] = [HERE, CASES, os.path.join(HERE, "..", "e2e")]

import web_case  # noqa: E402
from harness.runner import run, select  # noqa: E402


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--page", required=True, help="the built page's folder")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all)")
    args = p.parse_args()
    web_case.configure(os.path.abspath(args.page))
    return run(select(CASES, args.names))


if __name__ == "__main__":
    sys.exit(main())
