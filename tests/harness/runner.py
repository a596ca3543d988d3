"""What the case runners share (the Windows cases', orvane's and the page's): the cases named on
the command line or found in their package, run one by one with their names, and the exit
code. A run passes only when it ran a case and every one passed: a run of no case fails, and so
does one whose cases were all skipped, unless each skip says that it is the point of its case
(skip_on_purpose), a line saying why."""

import argparse
import importlib
import os
import sys
import unittest


def flatten(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from flatten(item)
        else:
            yield item


def select(package, names, patterns=None):
    """The cases of the modules, classes or cases named (within package, e.g. "e2e.cases"), else
    of every test_*.py in it; with patterns, only those whose name holds one of them."""
    loader = unittest.TestLoader()
    if patterns:
        loader.testNamePatterns = [f"*{p}*" for p in patterns]
    if not names:
        folders = importlib.import_module(package).__path__
        names = sorted({name[:-3] for folder in folders for name in os.listdir(folder)
                        if name.startswith("test_") and name.endswith(".py")})
    suite = loader.loadTestsFromNames([f"{package}.{name}" for name in names])
    return list(flatten(suite))


# What begins the reason of a skip that is the point of its case, not a lack of the machine's.
ON_PURPOSE = "on purpose: "


def skip_on_purpose(why):
    """The exception that skips a case whose skip is its point (raise it), saying why."""
    return unittest.SkipTest(ON_PURPOSE + why)


def verdict(result, stream=sys.stdout):
    """0 when the run's cases all passed, at least one of them not skipped (or every skip on
    purpose); else 1, a run of no case or all skipped with a line that says so."""
    if not result.wasSuccessful():
        return 1
    reasons = [reason for _, reason in result.skipped]
    if result.testsRun == 0 and not reasons:
        stream.write("FAILED: no case ran\n")
        return 1
    if len(reasons) >= result.testsRun and not all(r.startswith(ON_PURPOSE) for r in reasons):
        stream.write(f"FAILED: every case was skipped ({len(reasons)}), none ran: "
                     + "; ".join(sorted(set(reasons))) + "\n")
        return 1
    return 0


def run(tests, **options):
    """Runs the cases, naming each as it runs (options go to unittest's runner); its verdict()."""
    options.setdefault("stream", sys.stdout)
    result = unittest.TextTestRunner(verbosity=2, **options).run(unittest.TestSuite(tests))
    return verdict(result, options["stream"])


def main_of_cases(description):
    """The main of a script of cases: --help answers with its description (its docstring),
    anything else goes to unittest's own main, which runs its cases verbosely; the exit code is
    the run's verdict()."""
    parser = argparse.ArgumentParser(description=description)
    _, rest = parser.parse_known_args()
    program = unittest.main(module="__main__", argv=[sys.argv[0], "-v", *rest], exit=False)
    sys.stdout.flush()
    sys.exit(verdict(program.result, sys.stderr))
