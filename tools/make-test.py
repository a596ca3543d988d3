#!/usr/bin/env python3
"""What `make test` runs: every preset built and tested, then every command the README gives in
its quick form, side by side wherever one does not wait for another, each step reported as it
ends, the failures' logs and a summary with the longest steps at the end.

    PYTHONPATH=tests python3 tools/make-test.py [--jobs N] [--test-jobs N]

The presets' builds share one jobserver of --jobs compile jobs (default: the cores). Each
preset's tests run as soon as it is built, --test-jobs at a time (default: --jobs), by ctest,
which the tests' own properties tell what they share (RESOURCE_LOCK, FIXTURES). The installer is
built once win32 and win64 are, before win64's tests, which install it. The Wine prefixes'
templates (harness.wineprefix) are made once for the run, under build/wine-templates, while the
presets build. The README's commands (tools/readme-commands.py) run as soon as what they need is
built, one at a time in a build folder they write. Once the presets' tests have ended, their
frames of one storm are compared (tests/proof/check_frames.py compare). Logs go to
build/test-logs/.

Nothing passes that did not run: a step a signal ended fails, a step whose needs failed is
skipped and its cause fails the run, a test fails when it ran no case or skipped them all
(tests/harness/python_test.cmake, harness.runner) and a preset's run when it found no test.
Exit code 1 when anything failed.
"""

import argparse
import importlib.util
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from harness.front_ends import proof_presets
from harness.reaper import interruptible
from harness.steps import FAILED, PASSED, SKIPPED, Result, Runner, Step

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BUILD = os.path.join(REPO, "build")
# In the order their builds take the jobs, as far as there are jobs for all: the Windows ones
# first, whose tests take longest (the installer needs both), then the page, quick to build
# and its browsers' cases long, the native build under the sanitizers and the fuzzer's last.
PRESETS = ("win64", "win32", "web", "native", "sanitize", "fuzz")
# Each preset's tests, and what they run in: the Wine tests of both Windows presets in copies of
# the win64 template, the installer's in both kinds.
WINE_TEMPLATES = {"win32": ("win64",), "win64": ("win64", "win32")}

_spec = importlib.util.spec_from_file_location("readme_commands",
                                               os.path.join(REPO, "tools", "readme-commands.py"))
readme = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(readme)


def build_step(preset):
    return f"build {preset}"


def test_step(preset):
    return f"test {preset}"


# ctest's line for a test that has ended: "  3/12 Test  #4: win_button_tests ....   Passed  16.15 sec"
TEST_LINE = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(\*{3})?(.*?)\s*(?:([\d.]+) sec)?$")


class CtestRun:
    """The tests of one preset's ctest run, reported as each ends, their outputs kept from its
    JUnit file for the failures' logs and the count of their cases."""

    def __init__(self, preset, logs):
        self.preset = preset
        self.logs = logs
        self.junit = os.path.join(logs, f"ctest-{preset}.xml")
        self.results = {}
        self.cases = {}  # test: the cases it ran, as its output counts them

    def command(self, jobs):
        return ["ctest", "--preset", self.preset, "-j", str(jobs), "--output-junit", self.junit,
                "--test-output-size-passed", "4000000", "--test-output-size-failed", "4000000"]

    def parse(self, runner, step, line):
        found = TEST_LINE.match(line)
        if not found:
            if line.startswith("Total Test time") or "tests passed" in line:
                step.detail = line.strip()
            return
        name, marked, status, seconds = found.groups()
        if "Passed" in status and not marked:
            result = PASSED
        elif "Skipped" in status or "Disabled" in status:
            result = SKIPPED
        else:
            result = FAILED
        item = Result(f"test {self.preset}/{name}", result, float(seconds or 0),
                      log=os.path.join(self.logs, f"test_{self.preset}_{name}.log"),
                      detail="" if result == PASSED else f"({status.strip()})")
        self.results[name] = item
        runner.ended(item)

    def finish(self, step):
        """Once ctest has ended: each test's output into its log, and its cases counted. The
        run's own log is among the failures' only when no test of it failed."""
        if any(r.result == FAILED for r in self.results.values()):
            step.show_log = False
        try:
            tests = ElementTree.parse(self.junit).getroot().iter("testcase")
        except (OSError, ElementTree.ParseError):
            return
        for test in tests:
            name = test.get("name")
            output = "".join(t.text or "" for t in test.iter("system-out"))
            with open(os.path.join(self.logs, f"test_{self.preset}_{name}.log"), "w") as f:
                f.write(output)
            self.cases[name] = count_cases(output)


def count_cases(output):
    """How many cases a test's output says it ran: GoogleTest's and unittest's own counts, summed
    over the programs it ran; None when it says nothing of cases."""
    counts = [int(n) for n in re.findall(r"^\[==========\] (\d+) tests? from .* ran\.", output,
                                         re.MULTILINE)]
    counts += [int(n) for n in re.findall(r"^Ran (\d+) tests? in ", output, re.MULTILINE)]
    return sum(counts) if counts else None


def preset_steps(presets, logs, test_jobs, source=REPO):
    """Each preset's build, and its tests' run by ctest once it has passed, in source (the
    folder of their CMakePresets.json): the steps, and each preset's CtestRun."""
    steps, ctest_runs = [], {}
    for preset in presets:
        steps.append(Step(build_step(preset), f"cmake --preset {preset} && "
                          f"cmake --build --preset {preset}", cwd=source, builds=True))
    for preset in presets:
        run = ctest_runs[preset] = CtestRun(preset, logs)
        steps.append(Step(test_step(preset), run.command(test_jobs), cwd=source,
                          needs=[build_step(preset)], parse=run.parse, on_end=run.finish))
    return steps, ctest_runs


def make_steps(args, logs, tmp):
    python = sys.executable
    steps = [Step(f"prefix {arch}", [python, "-m", "harness.wineprefix", "template", "--fresh",
                                     "--arch", arch], cwd=REPO) for arch in ("win64", "win32")]
    presets, ctest_runs = preset_steps(PRESETS, logs, args.test_jobs)
    for step in presets:
        steps.append(step)
        if step.name == build_step("win32"):  # as soon as both are built, before the others'
            steps.append(Step("build installer", "cmake --build --preset win64 --target "
                              "installer", cwd=REPO, needs=[build_step("win32"),
                                                            build_step("win64")], builds=True))
    for preset in PRESETS:
        step = next(s for s in steps if s.name == test_step(preset))
        step.after += [f"prefix {arch}" for arch in WINE_TEMPLATES.get(preset, ())]
        if preset == "win64":
            step.after.append("build installer")  # whose tests install it; they fail without it
    proofs = proof_presets()  # the presets whose builds make the front ends' frames
    steps.append(Step("proof compare", [python, os.path.join(REPO, "tests", "proof",
                                                             "check_frames.py"), "compare",
                                        "--quiet", *(f"build/{p}/proof" for p in proofs)],
                      cwd=REPO, after=[test_step(p) for p in proofs],
                      note="the same storm from every front end"))
    steps.append(Step("style check", ["tools/check-style.sh", "build/native"], cwd=REPO,
                      needs=[build_step("native")], note="clang-format and clang-tidy"))
    steps.append(Step("README check", [python, os.path.join(REPO, "tools", "readme-commands.py"),
                                       "--check"], cwd=REPO, note="the README's commands and "
                      "the table of their quick forms agree"))
    # Ctrl-C at each entry point, once it is under way; make run among them rebuilds what the
    # README's commands build.
    shown = ("win64", "native", "web")
    steps.append(Step("interrupt", [python, os.path.join(REPO, "tests", "showcase",
                                                         "interrupt_test.py")], cwd=REPO,
                      needs=[build_step(p) for p in shown], locks=[f"build/{p}" for p in shown],
                      note="Ctrl-C at every entry point"))
    steps += readme.steps(tmp, lambda p: "build installer" if p == "installer" else build_step(p),
                          test_step)
    return steps, ctest_runs


def report_cases(runner, ctest_runs, logs):
    lines, total, counted = [], 0, 0
    for preset, run in ctest_runs.items():
        for name, cases in sorted(run.cases.items()):
            lines.append(f"{preset}/{name}: {cases if cases is not None else '-'}")
            total += cases or 0
            counted += cases is not None
    with open(os.path.join(logs, "cases.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    tests = sum(len(run.cases) for run in ctest_runs.values())
    runner.say(f"cases: {total} in the {counted} of {tests} tests that count theirs "
               f"({os.path.relpath(logs)}/cases.txt lists them)")


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--jobs", type=int, default=os.cpu_count(), help="compile jobs at a time")
    p.add_argument("--test-jobs", type=int, help="tests at a time in each preset (default: "
                   "--jobs)")
    args = p.parse_args()
    args.test_jobs = args.test_jobs or args.jobs
    # Ctrl-C: "interrupted", every step's processes ended and the folders removed, exit 130.
    reaper = interruptible()
    logs = os.path.join(BUILD, "test-logs")
    shutil.rmtree(logs, ignore_errors=True)
    os.makedirs(logs)
    os.environ["ORVANE_WINE_TEMPLATES"] = os.path.join(BUILD, "wine-templates")
    os.environ["PYTHONPATH"] = os.pathsep.join(
        [os.path.join(REPO, "tests")] + [p for p in [os.environ.get("PYTHONPATH")] if p])
    with tempfile.TemporaryDirectory(prefix="orvane-readme.") as tmp:
        reaper.tell("dir", tmp)
        steps, ctest_runs = make_steps(args, logs, tmp)
        runner = Runner(steps, logs, args.jobs,
                        f"make test: {len(PRESETS)} presets built and tested, and the README's "
                        f"commands; {args.jobs} compile jobs, {args.test_jobs} tests at a time "
                        f"per preset")
        code = runner.run()
    report_cases(runner, ctest_runs, logs)
    runner.say("not run here: " + "; ".join(readme.not_run_here()))
    for scr in ("build/win64/Orvane.scr", "build/win32/Orvane.scr"):
        if os.path.isfile(os.path.join(REPO, scr)):
            runner.say(f"{scr}: {os.path.getsize(os.path.join(REPO, scr))} bytes")
    runner.say("make test: " + ("all presets and the README's commands passed" if code == 0
                                else "FAILED (above)"))
    return code


if __name__ == "__main__":
    sys.exit(main())
