"""What the case runners share (the Windows cases', orvane's and the page's): the cases named on
the command line or found in their package, run one by one with their names, and the exit
code."""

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


def run(tests, **options):
    """Runs the cases, naming each as it runs (options go to unittest's runner); 0 when there
    were cases and every one passed, else 1."""
    options.setdefault("stream", sys.stdout)
    result = unittest.TextTestRunner(verbosity=2, **options).run(unittest.TestSuite(tests))
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


def main_of_cases(description):
    """The main of a script of cases: --help answers with its description (its docstring),
    anything else goes to unittest's own main, which runs its cases verbosely."""
    parser = argparse.ArgumentParser(description=description)
    _, rest = parser.parse_known_args()
    unittest.main(module="__main__", argv=[sys.argv[0], "-v", *rest])
