#!/usr/bin/env python3
"""Ctrl-C at every entry point the README gives, as a terminal sends it: SIGINT to the whole
process group, once the command is well under way (its storm watched, its benchmark measuring,
its displays and Wine prefixes made). Each must end within seconds with one line,
"interrupted", and the exit code 130, print nothing else after the signal (no figure of a part
cut short, no traceback), and leave nothing behind: no process of those it started, in
whatever session (found by an entry of the case's own in their environment), and nothing in the
temporary folder it was given (TMPDIR).

    PYTHONPATH=tests tests/showcase/interrupt_test.py [-k NAME]

Needs the presets win64, native and web built. `make test` runs in a copy of the sources of its
own, interrupted while it makes its first display and Wine prefix.
"""

import argparse
import fcntl
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

from harness import REPO_ROOT
from harness.processes import pids_with_environment
from harness.waiting import wait_for

TOKEN = "ORVANE_INTERRUPT_CASE"
# An entry point that has not ended this long after Ctrl-C did not stop on it.
ENDS_WITHIN = 60


def carrying(value):
    """(pid, command line) of the living processes with TOKEN=value in their environment."""
    found = []
    for pid in pids_with_environment(f"{TOKEN}={value}"):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue  # ended since
        found.append((pid, command))
    return found


class Started:
    """A command started in a process group of its own, as a terminal's shell starts one, its
    output read as it comes."""

    def __init__(self, command, folder, env=None):
        self.value = f"{os.getpid()}-{time.time_ns()}"
        # In /tmp itself, whatever TMPDIR this test has: a browser's socket in a temporary
        # folder must have a path of at most 107 bytes.
        self.tmp = tempfile.mkdtemp(prefix="orvane-case-tmp.", dir="/tmp")
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith(("MAKE", "ORVANE_REAP", "MFLAGS"))}
        environment.pop("DISPLAY", None)
        environment.update(env or {})
        environment.update({TOKEN: self.value, "TMPDIR": self.tmp})
        self.lines = []
        self._pending = b""
        self._lock = threading.Lock()  # held while what was read becomes lines
        self._popen = subprocess.Popen(command, cwd=REPO_ROOT, env=environment,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        fd = self._popen.stdout.fileno()
        while True:
            chunk = os.read(fd, 65536)
            with self._lock:
                self._pending += chunk
                *lines, self._pending = self._pending.split(b"\n")
                if not chunk and self._pending:
                    lines, self._pending = lines + [self._pending], b""
                self.lines += [line.decode(errors="replace") for line in lines]
            if not chunk:
                return

    def _unread(self):
        """Bytes in the pipe not read yet."""
        return struct.unpack("i", fcntl.ioctl(self._popen.stdout.fileno(), termios.FIONREAD,
                                              b"\0" * 4))[0]

    def said(self, text):
        return any(text in line for line in self.lines)

    def runs(self, program):
        """Whether a process of this command runs program (the file its command line starts
        with, a Windows one too)."""
        return any(re.split(r"[/\\]", c.split(" ")[0])[-1] == program
                   for _, c in carrying(self.value))

    def interrupt(self):
        """SIGINT to the process group; the exit code as a shell gives it, the seconds it took
        to end and the lines it printed after the signal (None: it did not end)."""
        # What it printed before the signal is all read first: the lines after it are its own.
        while True:
            with self._lock:
                if self._unread() == 0:
                    before = len(self.lines)
                    sent = time.monotonic()
                    os.killpg(self._popen.pid, signal.SIGINT)
                    break
            time.sleep(0.001)
        try:
            code = self._popen.wait(ENDS_WITHIN)
        except subprocess.TimeoutExpired:
            return None, None, None
        seconds = time.monotonic() - sent
        self._reader.join(10)
        self._popen.stdout.close()
        return (128 - code if code < 0 else code), seconds, self.lines[before:]

    def kill(self):
        shutil.rmtree(self.tmp, ignore_errors=True)
        try:
            os.killpg(self._popen.pid, signal.SIGKILL)
        except OSError:
            pass
        for pid, _ in carrying(self.value):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass


def built(*files):
    return [f for f in files if not os.path.exists(os.path.join(REPO_ROOT, f))]


def copy_of_the_sources(folder):
    """The files git keeps, copied into folder: a checkout of its own, nothing built."""
    listing = subprocess.run(["git", "ls-files", "-z"], cwd=REPO_ROOT, check=True,
                             capture_output=True).stdout.decode().split("\0")
    for path in filter(None, listing):
        source = os.path.join(REPO_ROOT, path)
        if not os.path.isfile(source):
            continue
        target = os.path.join(folder, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target)
    return folder


QUICK = {"ORVANE_BENCH_QUICK": "1"}
WIN64 = ("build/win64/Orvane.scr", "build/win64/bench/win32/saver_bench.exe")
# name: (command, extra environment, what it needs built, under way: lambda started -> bool).
# A command that is None is made from the case's folder (make test's copy).
CASES = {
    "make run": (["make", "run"], {"ORVANE_RUN_OUT": "{folder}/out"},
                 WIN64 + ("build/native/orvane", "build/web/storm.wasm"),
                 lambda s: s.said("watching the storm's first cycle")),
    "tools/run.sh": (["tools/run.sh", "build/win64/Orvane.scr", "--out", "{folder}/out"], {},
                     WIN64, lambda s: s.said("watching the storm's first cycle")),
    "bench/win32/run.sh": (["bench/win32/run.sh", "build/win64"], QUICK, WIN64,
                           lambda s: s.runs("saver_bench.exe") and s.said("passes per second")),
    "bench/win32/soak.sh": (["bench/win32/soak.sh", "build/win64"], {}, WIN64,
                            lambda s: s.runs("saver_soak.exe") and s.said("saver priv")),
    "bench/hack/run.sh": (["bench/hack/run.sh", "build/native"], QUICK,
                          ("build/native/orvane", "build/native/bench/hack/orvane_bench"),
                          lambda s: s.runs("orvane") and s.said("ratio cycles / bare")),
    "bench/web/run.sh": (["bench/web/run.sh", "build/web"], QUICK,
                         ("build/web/storm.wasm", "build/web/bench/bench.wasm"),
                         lambda s: s.runs("chromium")),
    "make test": (None, {"JOBS": "2"}, (), lambda s: s.runs("Xvfb") and s.runs("cmake")),
    "python3 tools/make-art.py": (["python3", "tools/make-art.py", "--out", "{folder}/art"], {},
                                  (), lambda s: s.said("hand.cur")),  # its photographs next
}


class InterruptTest(unittest.TestCase):
    def check(self, name):
        command, env, needs, under_way = CASES[name]
        missing = built(*needs)
        if missing:
            self.fail(f"not built: {', '.join(missing)}")
        folder = tempfile.mkdtemp(prefix="orvane-interrupt.")
        started = None
        try:
            if command is None:
                source = copy_of_the_sources(os.path.join(folder, "checkout"))
                command = ["make", "-C", source, "test"]
            command = [c.replace("{folder}", folder) for c in command]
            env = {k: v.replace("{folder}", folder) for k, v in env.items()}
            started = Started(command, folder, env)
            if not wait_for(lambda: under_way(started) or started._popen.poll() is not None,
                            300, interval=0.1) or started._popen.poll() is not None:
                self.fail(f"{name} did not get under way:\n" + "\n".join(started.lines[-40:]))
            code, seconds, after = started.interrupt()
            said = "\n".join(started.lines[-40:])
            self.assertIsNotNone(code, f"{name} still ran {ENDS_WITHIN} s after Ctrl-C:\n{said}")
            left = carrying(started.value)
            self.assertEqual(left, [], f"{name} left these running")
            self.assertEqual(sorted(os.listdir(started.tmp)), [],
                             f"{name} left these in its temporary folder")
            self.assertEqual(after, ["interrupted"], f"{name} after Ctrl-C:\n{said}")
            self.assertEqual(code, 130, said)
            if name == "make run":
                # Its build in a few lines, not make's line for every target.
                build = started.lines[:next(i for i, line in enumerate(started.lines)
                                            if "starting a private display" in line)]
                self.assertLessEqual(len(build), 6, "\n".join(build))
                self.assertFalse([line for line in build if "Built target" in line], build)
            print(f"{name}: interrupted, exit code {code}, ended {seconds:.1f} s after Ctrl-C")
        finally:
            if started is not None:
                started.kill()
            shutil.rmtree(folder, ignore_errors=True)


class OneRunAtATimeTest(unittest.TestCase):
    """A second make run, or tools/run.sh, into the folder a first one writes says so in one
    line and exits with 1, before it builds or starts anything; the first goes on."""

    def test_the_second_run_says_that_the_first_runs(self):
        missing = built(*WIN64)
        if missing:
            self.fail(f"not built: {', '.join(missing)}")
        folder = tempfile.mkdtemp(prefix="orvane-interrupt.")
        out = os.path.join(folder, "out")
        first = Started(["tools/run.sh", "build/win64/Orvane.scr", "--out", out], folder)
        try:
            self.assertTrue(wait_for(lambda: first.said("watching the storm's first cycle"),
                                     300, interval=0.1), "\n".join(first.lines))
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("MAKE", "ORVANE_REAP", "MFLAGS"))}
            env.pop("DISPLAY", None)
            seconds = [("tools/run.sh", ["tools/run.sh", "build/win64/Orvane.scr", "--out", out],
                        env),
                       ("make run", ["make", "run"], dict(env, ORVANE_RUN_OUT=out))]
            for name, command, environment in seconds:
                with self.subTest(name):
                    second = subprocess.run(command, cwd=REPO_ROOT, env=environment,
                                            stdin=subprocess.DEVNULL, capture_output=True,
                                            text=True, timeout=120)
                    said = second.stdout + second.stderr
                    lines = [line for line in said.splitlines() if not line.startswith("make: ***")]
                    self.assertEqual(second.returncode, 1 if name == "tools/run.sh" else 2, said)
                    self.assertEqual(len(lines), 1, said)
                    self.assertIn(f"another run is already showing into {out}", lines[0])
                    pid = int(lines[0].split("(process ")[1].split(")")[0])
                    self.assertIn(pid, [p for p, _ in carrying(first.value)], lines[0])
                    self.assertNotIn("building", said)
            self.assertIsNone(first._popen.poll(), "the first run ended")
            code, _, after = first.interrupt()
            self.assertEqual((code, after), (130, ["interrupted"]))
            self.assertEqual(carrying(first.value), [])
        finally:
            first.kill()
            shutil.rmtree(folder, ignore_errors=True)


def add_cases():
    for name in CASES:
        method = "test_" + "".join(c if c.isalnum() else "_" for c in name).strip("_")
        setattr(InterruptTest, method, lambda self, name=name: self.check(name))


add_cases()

if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_known_args()
    unittest.main(verbosity=2)
