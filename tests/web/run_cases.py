#!/usr/bin/env python3
"""Runs the page's cases in headless Chromium under tests/web/cases/.

    run_cases.py --page build/web [test_storm ...]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from harness.runner import run, select  # noqa: E402
from web import case  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--page", required=True, help="the built page's folder")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all)")
    args = p.parse_args()
    case.configure(os.path.abspath(args.page))
    return run(select("web.cases", args.names))


if __name__ == "__main__":
    sys.exit(main())
