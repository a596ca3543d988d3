#!/usr/bin/env python3
"""Runs the end-to-end cases under tests/e2e/cases/ against one Orvane.scr, all in one Session
(one Xvfb, one Wine prefix). Run with tests/ on PYTHONPATH, as ctest runs it:

    PYTHONPATH=tests tests/e2e/run_cases.py --scr build/win64/Orvane.scr \
        --host build/win64/e2e_host.exe
    ... --scr ... --host ... test_startup.SingleInstance   # one class or case
    ... --scr ... --host ... -k refused                    # by name pattern
    ... --scr ... --host ... --smoke                       # only cases marked @smoke
"""

import argparse
import sys
import time
import unittest

from e2e.case import is_smoke, use_session
from e2e.session import Session
from harness.runner import run, select


class PictureOnFailure(unittest.TextTestResult):
    """Keeps a picture of the screen and the list of windows of every case that fails."""

    session = None

    def startTest(self, test):
        self._started = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        super().stopTest(test)
        if self.showAll:
            self.stream.writeln(f"    ({time.monotonic() - self._started:.1f} s)")

    def addFailure(self, test, err):
        self._keep_evidence(test)
        super().addFailure(test, err)

    def addError(self, test, err):
        self._keep_evidence(test)
        super().addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None:
            self._keep_evidence(subtest)
        super().addSubTest(test, subtest, err)

    def _keep_evidence(self, test):
        s = self.session
        if s is None or s.x is None:
            return
        try:
            name = "".join(c if c.isalnum() or c in "._-" else "_" for c in test.id())[:150]
            path = s.save_picture(f"failed-{name}.png")
            self.stream.writeln(f"\n  screen: {path}")
            self.stream.writeln(f"  mapped windows: {[w for w in s.windows() if w.mapped]}")
        except Exception as e:  # evidence is a help, never a second failure
            self.stream.writeln(f"\n  (no picture: {e})")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scr", required=True, help="Orvane.scr to test")
    parser.add_argument("--host", help="e2e_host.exe built with it")
    parser.add_argument("--smoke", action="store_true", help="only the cases marked @smoke")
    parser.add_argument("--pictures", help="folder for pictures of failed cases")
    parser.add_argument("-k", dest="patterns", action="append",
                        help="only cases whose name contains this (repeatable)")
    parser.add_argument("names", nargs="*", help="module, class or case names under cases/")
    args = parser.parse_args()

    tests = select("e2e.cases", args.names, args.patterns)
    if args.smoke:
        tests = [t for t in tests if is_smoke(t)]
    if not tests:
        print("no cases selected", file=sys.stderr)
        return 1

    started = time.monotonic()
    with Session(scr=args.scr, host=args.host, picture_dir=args.pictures,
                 log=lambda text: print(text, flush=True)) as session:
        use_session(session)
        grab_started = time.monotonic()
        for _ in range(5):
            session.grab()
        print(f"screen grab: {(time.monotonic() - grab_started) * 200:.0f} ms per "
              f"{session.x.width}x{session.x.height} frame", flush=True)
        PictureOnFailure.session = session
        code = run(tests, resultclass=PictureOnFailure)
        PictureOnFailure.session = None
    print(f"e2e: {len(tests)} cases in {time.monotonic() - started:.0f} s", flush=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
