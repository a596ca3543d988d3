"""The fixture project's tests, each by its first argument:

    case.py cases               two unittest cases that pass
    case.py gtest N             GoogleTest's output of N tests passed, exit code 0
    case.py exit N              exit code N
    case.py kill SIGNAL         ends by the signal (KILL, TERM, ...)
    case.py no-case             unittest's main with no case, as Python 3.11 ends it: exit 0
    case.py skipped             two cases, both skipped for what the machine lacks
    case.py skipped-on-purpose  one case whose skip is its point
"""

import argparse
import os
import signal
import sys
import unittest

from harness.runner import main_of_cases, skip_on_purpose


class Cases(unittest.TestCase):
    def test_one(self):
        self.assertEqual(1 + 1, 2)

    def test_two(self):
        self.assertIn("b", "abc")


class Skipped(unittest.TestCase):
    def test_one(self):
        self.skipTest("the machine lacks it")

    def test_two(self):
        self.skipTest("the machine lacks it too")


class SkippedOnPurpose(unittest.TestCase):
    def test_one(self):
        raise skip_on_purpose("the case is the skip's")


def gtest(count):
    print(f"[==========] Running {count} tests from 1 test suite.")
    for i in range(count):
        print(f"[ RUN      ] Fixture.Case{i}\n[       OK ] Fixture.Case{i} (0 ms)")
    print(f"[==========] {count} tests from 1 test suite ran. (0 ms total)")
    print(f"[  PASSED  ] {count} tests.")


CLASSES = {"cases": "Cases", "skipped": "Skipped", "skipped-on-purpose": "SkippedOnPurpose"}


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("what", choices=["gtest", "exit", "kill", "no-case", *CLASSES])
    p.add_argument("value", nargs="?", help="N or SIGNAL")
    args = p.parse_args()
    if args.what == "gtest":
        gtest(int(args.value))
    elif args.what == "exit":
        sys.exit(int(args.value))
    elif args.what == "kill":
        os.kill(os.getpid(), signal.Signals[f"SIG{args.value}"])
    elif args.what == "no-case":
        unittest.main(module=None, argv=[sys.argv[0]])
    else:
        sys.argv[1:] = [CLASSES[args.what]]
        main_of_cases(__doc__)


if __name__ == "__main__":
    main()
