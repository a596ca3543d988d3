#!/usr/bin/env python3
"""Runs the page's cases under tests/web/cases/ in headless Chromium or Firefox, on the page's
installed folder.

    run_cases.py --page build/web/site [--browser firefox] [test_storm ...]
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
    p = argparse.ArgumentParser()
    p.add_argument("--page", required=True, help="the installed page's folder")
    p.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all)")
    args = p.parse_args()
    web_case.configure(os.path.abspath(args.page), args.browser)
    return run(select(CASES, args.names))


if __name__ == "__main__":
    sys.exit(main())
