#!/usr/bin/env python3
"""Runs the page's cases under tests/web/cases/ in headless Chromium or Firefox or in WebKitGTK
(on an Xvfb of its own), on the page's installed folder, with tests/ on PYTHONPATH as ctest
runs it:

    PYTHONPATH=tests tests/web/run_cases.py --page build/web/site [--browser firefox|webkit] [test_storm ...]
"""

import argparse
import os
import sys

from harness.runner import run, select
from web import case


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--page", required=True, help="the installed page's folder")
    p.add_argument("--browser", choices=("chromium", "firefox", "webkit"), default="chromium")
    p.add_argument("names", nargs="*", help="modules, classes or cases (default: all)")
    args = p.parse_args()
    case.configure(os.path.abspath(args.page), args.browser)
    return run(select("web.cases", args.names))


if __name__ == "__main__":
    sys.exit(main())
