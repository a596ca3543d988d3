"""What the case runners share (the Windows cases', orvane's and the page's): the cases named on
the command line or found under their folder, run one by one with their names, and the exit
code."""

import sys
import unittest


def flatten(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from flatten(item)
        else:
            yield item


def select(cases_dir, names, patterns=None):
    """The cases of the modules, classes or cases named (importable from cases_dir), else of
    every test_*.py in it; with patterns, only those whose name holds one of them."""
    loader = unittest.TestLoader()
    if patterns:
        loader.testNamePatterns = [f"*{p}*" for p in patterns]
    if names:
        suite = loader.loadTestsFromNames(names)
    else:
        suite = loader.discover(cases_dir, pattern="test_*.py", top_level_dir=cases_dir)
    return list(flatten(suite))


def run(tests, **options):
    """Runs the cases, naming each as it runs (options go to unittest's runner); 0 when there
    were cases and every one passed, else 1."""
    options.setdefault("stream", sys.stdout)
    result = unittest.TextTestRunner(verbosity=2, **options).run(unittest.TestSuite(tests))
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1
