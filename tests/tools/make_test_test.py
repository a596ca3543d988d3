"""The decisions of make test's runner, held on steps of their own and on a small project
(tests/tools/runner_fixture): how a command's end is read (its exit code, a signal), a step
whose needs failed, a part's own verdict; and, through tools/make-test.py's own steps, a build
that fails, tests that fail or are killed, tests that ran no case and a preset of no test;
and that every test preset of the project fails when it finds no test.
"""

import importlib.util
import io
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

from harness import REPO_ROOT
from harness.runner import main_of_cases, skip_on_purpose, verdict
from harness.steps import FAILED, PASSED, SKIPPED, Result, Runner, Step

FIXTURE = os.path.join(REPO_ROOT, "tests", "tools", "runner_fixture")
PYTHON = sys.executable


def make_test():
    spec = importlib.util.spec_from_file_location(
        "make_test", os.path.join(REPO_ROOT, "tools", "make-test.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def python(code):
    return [PYTHON, "-c", code]


class Run:
    """A Runner's run of steps: its exit code, what it printed, each item's result by name."""

    def __init__(self, steps, folder):
        self.printed = io.StringIO()
        runner = Runner(steps, os.path.join(folder, "logs"), 2, stream=self.printed)
        self.code = runner.run()
        self.text = self.printed.getvalue()
        self.items = {item.name: item for item in runner.results}

    def result(self, name):
        """Its result; None for what never ended (never began)."""
        return self.items[name].result if name in self.items else None

    def detail(self, name):
        return self.items[name].detail if name in self.items else None


class StepsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orvane-steps-test.")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def run_steps(self, *steps):
        return Run(list(steps), self.folder)


class HowACommandEnded(StepsTest):
    def test_each_ending(self):
        # (what, command, result, detail)
        cases = [
            ("exit code 0", python("pass"), PASSED, ""),
            ("exit code 1", python("raise SystemExit(1)"), FAILED, "(exit 1)"),
            # Its wait status is 3 << 8: the exit code, not the status, is told and judged.
            ("exit code 3", python("raise SystemExit(3)"), FAILED, "(exit 3)"),
            # The wait status holds the signal, its WEXITSTATUS 0.
            ("killed by SIGKILL", python("import os; os.kill(os.getpid(), 9)"), FAILED,
             "(killed by SIGKILL)"),
            ("killed by SIGTERM", python("import os; os.kill(os.getpid(), 15)"), FAILED,
             "(killed by SIGTERM)"),
            ("killed by SIGSEGV", python("import os; os.kill(os.getpid(), 11)"), FAILED,
             "(killed by SIGSEGV)"),
            ("bash killed by SIGKILL", "kill -KILL $$", FAILED, "(killed by SIGKILL)"),
            ("bash whose command was killed",
             f"{PYTHON} -c 'import os; os.kill(os.getpid(), 9)'; exit $?",
             FAILED, "(exit 137)"),
            ("a program that is not there", [os.path.join(self.folder, "none")], FAILED, ""),
        ]
        run = self.run_steps(*(Step(what, command) for what, command, _, _ in cases))
        for what, _, result, detail in cases:
            with self.subTest(what):
                self.assertEqual(run.result(what), result, run.text)
                self.assertEqual(run.detail(what), detail, run.text)
        self.assertEqual(run.code, 1)
        failed = sorted(what for what, _, result, _ in cases if result == FAILED)
        self.assertEqual(sorted(re.search(r"^FAILED: (.*)$", run.text, re.M).group(1)
                                .split(", ")), failed)

    def test_a_run_of_steps_that_all_pass_passes(self):
        run = self.run_steps(Step("one", python("pass")), Step("two", "true", needs=["one"]))
        self.assertEqual((run.code, run.result("one"), run.result("two")), (0, PASSED, PASSED),
                         run.text)
        self.assertNotIn("FAILED", run.text)


class WhatAStepWaitsFor(StepsTest):
    def test_a_step_whose_need_failed_is_skipped_and_the_run_fails(self):
        run = self.run_steps(Step("build", "exit 2"),
                             Step("tests", "true", needs=["build"]),
                             Step("more tests", "true", needs=["tests"]),
                             Step("after it all", "true", after=["build"]))
        self.assertEqual(run.result("build"), FAILED)
        self.assertEqual(run.result("tests"), SKIPPED)
        self.assertEqual(run.detail("tests"), "(build did not pass)")
        self.assertEqual(run.result("more tests"), SKIPPED)  # its need was skipped
        self.assertEqual(run.result("after it all"), PASSED)  # it waits, whatever the end
        self.assertEqual(run.code, 1)
        self.assertIn("\nskipped: tests, more tests\n", run.text)
        self.assertIn("\nFAILED: build\n", run.text)

    def test_a_step_runs_only_once_what_it_waits_for_has_ended(self):
        marker = os.path.join(self.folder, "first")
        run = self.run_steps(Step("first", f"sleep 0.3; touch {marker}"),
                             Step("second", f"test -e {marker}", after=["first"]),
                             Step("third", f"test -e {marker}", needs=["first"]))
        self.assertEqual(run.code, 0, run.text)


class APartsOwnVerdict(StepsTest):
    """A step's parts (a ctest run's tests) are judged by what they report of themselves."""

    def parse_reporting(self, result):
        def parse(runner, step, line):
            if line.startswith("part "):
                runner.ended(Result(f"{step.name}/{line[5:]}", result, 0.0))
        return parse

    def test_a_failed_part_fails_the_run_though_its_command_passed(self):
        run = self.run_steps(Step("tests", "echo part one", parse=self.parse_reporting(FAILED)))
        self.assertEqual(run.result("tests/one"), FAILED)
        self.assertEqual(run.result("tests"), PASSED)
        self.assertEqual(run.code, 1)
        self.assertIn("FAILED: tests/one", run.text)

    def test_a_failed_command_fails_though_its_parts_passed(self):
        run = self.run_steps(Step("tests", "echo part one; exit 8",
                                  parse=self.parse_reporting(PASSED)))
        self.assertEqual((run.result("tests/one"), run.result("tests")), (PASSED, FAILED))
        self.assertEqual(run.code, 1)

    def test_a_part_skipped_alone_does_not_fail_the_run(self):
        run = self.run_steps(Step("tests", "echo part one", parse=self.parse_reporting(SKIPPED)))
        self.assertEqual(run.code, 0, run.text)
        self.assertIn("skipped: tests/one", run.text)

    def test_a_fault_of_its_end_fails_the_step(self):
        def on_end(step):
            raise OSError("no JUnit file")

        run = self.run_steps(Step("tests", "true", on_end=on_end))
        self.assertEqual(run.result("tests"), FAILED)
        self.assertIn("no JUnit file", run.detail("tests"))
        self.assertEqual(run.code, 1)


class MakeTestOnAProject(unittest.TestCase):
    """tools/make-test.py's builds and ctest runs of the fixture's presets (a copy of it): one
    preset a run, as make test runs the project's."""

    @classmethod
    def setUpClass(cls):
        cls.make_test = make_test()
        cls.folder = tempfile.mkdtemp(prefix="orvane-make-test-test.")
        cls.source = shutil.copytree(FIXTURE, os.path.join(cls.folder, "project"))
        # What the fixture's configure reads, and where its scripts find the harness.
        cls.environ = dict(os.environ)
        tests = os.path.join(REPO_ROOT, "tests")
        os.environ["ORVANE_TESTS"] = tests
        os.environ["PYTHONPATH"] = os.pathsep.join([tests] + [p for p in [
            os.environ.get("PYTHONPATH")] if p])

    @classmethod
    def tearDownClass(cls):
        os.environ.clear()
        os.environ.update(cls.environ)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def run_preset(self, preset):
        logs = os.path.join(self.folder, f"logs-{preset}")
        os.makedirs(logs)
        steps, runs = self.make_test.preset_steps([preset], logs, 2, source=self.source)
        run = Run(steps, os.path.join(self.folder, preset))
        return run, runs[preset]

    def assertResults(self, run, wanted):
        self.assertEqual({name: run.result(name) for name in wanted}, wanted, run.text)

    def test_a_sound_preset_passes(self):
        run, ctest = self.run_preset("sound")
        self.assertResults(run, {"build sound": PASSED, "test sound": PASSED,
                                 "test sound/cases": PASSED, "test sound/gtest": PASSED})
        self.assertEqual(run.code, 0, run.text)
        self.assertEqual(ctest.cases, {"cases": 2, "gtest": 3})

    def test_tests_that_fail_or_are_killed_fail(self):
        run, _ = self.run_preset("failing")
        self.assertResults(run, {"build failing": PASSED, "test failing": FAILED,
                                 "test failing/passes": PASSED, "test failing/fails": FAILED,
                                 "test failing/killed": FAILED})
        self.assertEqual(run.code, 1)

    def test_tests_that_ran_no_case_fail_but_a_skip_on_purpose(self):
        run, _ = self.run_preset("no_case")
        self.assertResults(run, {"test no_case": FAILED,
                                 "test no_case/no_unittest_case": FAILED,
                                 "test no_case/no_gtest_case": FAILED,
                                 "test no_case/all_skipped": FAILED,
                                 "test no_case/skipped_on_purpose": PASSED})
        self.assertEqual(run.code, 1)

    def test_a_failed_build_fails_and_its_tests_are_skipped(self):
        run, _ = self.run_preset("broken")
        self.assertResults(run, {"build broken": FAILED, "test broken": SKIPPED})
        self.assertEqual(run.detail("test broken"), "(build broken did not pass)")
        self.assertNotIn("test broken/cases", run.items)  # never ran
        self.assertEqual(run.code, 1)
        self.assertIn("\nFAILED: build broken\n", run.text)

    def test_a_preset_of_no_test_fails(self):
        run, _ = self.run_preset("empty")
        self.assertResults(run, {"build empty": PASSED, "test empty": FAILED})
        self.assertEqual(run.code, 1)


class TheCaseRunnersVerdict(unittest.TestCase):
    """harness.runner's verdict on a run of cases, which every case runner gives as its exit
    code."""

    class Cases(unittest.TestCase):
        def test_passes(self):
            pass

        def test_fails(self):
            self.fail("as it should")

        def test_lacks(self):
            self.skipTest("the machine lacks it")

        def test_on_purpose(self):
            raise skip_on_purpose("the case is the skip's")

    def test_each_run(self):
        cases = [
            ("no case", [], 1),
            ("one that passes", ["test_passes"], 0),
            ("one that fails", ["test_fails", "test_passes"], 1),
            ("one skipped beside one that passes", ["test_lacks", "test_passes"], 0),
            ("all skipped", ["test_lacks", "test_lacks"], 1),
            ("all skipped on purpose", ["test_on_purpose"], 0),
            ("skipped, some on purpose", ["test_on_purpose", "test_lacks"], 1),
        ]
        for what, names, code in cases:
            with self.subTest(what):
                said = io.StringIO()
                suite = unittest.TestSuite(self.Cases(name) for name in names)
                result = unittest.TextTestRunner(stream=io.StringIO()).run(suite)
                self.assertEqual(verdict(result, said), code, said.getvalue())
                self.assertEqual(bool(said.getvalue()), code == 1 and "fails" not in str(names))


class TheProjectsPresets(unittest.TestCase):
    def test_every_test_preset_fails_when_it_finds_no_test(self):
        # As the fixture's "empty" shows: ctest's run of a preset whose tests vanished (they are
        # registered only where what they test is built) fails, not passes.
        with open(os.path.join(REPO_ROOT, "CMakePresets.json")) as f:
            presets = json.load(f)["testPresets"]
        self.assertGreaterEqual(len(presets), 5)
        for preset in presets:
            with self.subTest(preset["name"]):
                self.assertEqual(preset.get("execution", {}).get("noTestsAction"), "error")


if __name__ == "__main__":
    main_of_cases(__doc__)
