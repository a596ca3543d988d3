"""Steps run side by side as far as what they need and what they share allow: the runner of
`make test` (tools/make-test.py) and of the README's commands (tools/readme-commands.py).

A Step is a command with what it needs (steps that must have passed first), what it comes after
(steps that must have ended, however), the locks it holds while it runs (names of what it
shares with other steps: a build folder, say) and whether it builds (then it takes one job of
the run's jobserver, which every make it starts shares, so that all builds together run at most
--jobs compile jobs; of the builds ready to start, those given first take theirs first, so that
on few cores they end first). Each writes to a log of its own. As each ends a line says its name, its
result and its seconds (and the CPU of its processes); at the end come the logs of the failures
and a summary with the longest steps.

    steps = [Step("build", "make -s"), Step("check", "make check", needs=["build"])]
    code = Runner(steps, logs="build/logs", jobs=8).run()
"""

import os
import re
import select
import signal
import subprocess
import sys
import threading
import time

PASSED, FAILED, SKIPPED = "ok", "FAILED", "skipped"


class Step:
    def __init__(self, name, command, needs=(), after=(), locks=(), builds=False, env=None,
                 cwd=None, parse=None, on_end=None, note=""):
        """command: a list, or a string run by bash. needs: steps that must have passed, else
        this one is skipped; after: steps that must have ended. parse(runner, step, line): sees
        every line the command prints (a ctest run reports its tests so); on_end(step): called
        once it has ended, before it is reported. note: said after the result."""
        self.name = name
        self.command = command
        self.needs = list(needs)
        self.after = list(after)
        self.locks = sorted(set(locks))
        self.builds = builds
        self.env = env or {}
        self.cwd = cwd
        self.parse = parse
        self.on_end = on_end
        self.note = note
        self.show_log = True  # among the failures' logs, if it fails
        self.result = None
        self.ready = False  # what it needs has passed: it waits for its locks and its job
        self.started = False
        self.seconds = 0.0
        self.cpu = None
        self.log = None
        self.detail = ""


class Result:
    """A part of a step that ends on its own (a test of a ctest run): reported like a step."""

    def __init__(self, name, result, seconds, log=None, detail=""):
        self.name = name
        self.result = result
        self.seconds = seconds
        self.log = log
        self.detail = detail
        self.cpu = None


class Jobserver:
    """GNU make's jobserver: a pipe holding the free jobs. Every make started with its
    MAKEFLAGS takes further jobs from it; the runner takes one for each build's make itself."""

    def __init__(self, jobs):
        self.jobs = max(1, jobs)
        self.read, self.write = os.pipe()
        os.write(self.write, b"+" * self.jobs)

    def take(self):
        while True:
            try:
                return os.read(self.read, 1)
            except BlockingIOError:  # a make has made the shared pipe non-blocking
                select.select([self.read], [], [])

    def give(self, token):
        os.write(self.write, token)

    @property
    def env(self):
        return {"MAKEFLAGS": f"-j{self.jobs} --jobserver-auth={self.read},{self.write}"}

    @property
    def fds(self):
        return (self.read, self.write)


class Runner:
    def __init__(self, steps, logs, jobs=os.cpu_count(), title="", stream=sys.stdout):
        names = [s.name for s in steps]
        duplicates = {n for n in names if names.count(n) > 1}
        if duplicates:
            raise ValueError(f"steps named twice: {sorted(duplicates)}")
        self.steps = {s.name: s for s in steps}
        self._builds = [s.name for s in steps if s.builds]  # in the order they take their jobs
        for step in steps:
            step.ready = step.builds and not step.needs and not step.after and not step.locks
        for step in steps:
            unknown = [n for n in step.needs + step.after if n not in self.steps]
            if unknown:
                raise ValueError(f"{step.name} waits for steps that are not there: {unknown}")
        self.logs = logs
        self.jobserver = Jobserver(jobs)
        self.title = title
        self.stream = stream
        self.results = []  # Steps and Results, as they ended
        self._lock = threading.Condition()
        self._held = set()
        self._started = None

    # --- what steps report --------------------------------------------------------------------

    def say(self, text):
        with self._lock:
            self.stream.write(text + "\n")
            self.stream.flush()

    def ended(self, item):
        """Reports a step, or a part of one, as ended."""
        with self._lock:
            self.results.append(item)
        cpu = f"  (CPU {item.cpu:.0f} s)" if item.cpu is not None else ""
        note = getattr(item, "note", "")
        detail = "".join(f"  {d}" for d in (item.detail, f"({note})" if note else "") if d)
        self.say(f"{_clock(time.monotonic() - self._started)}  {item.result:7} {item.seconds:6.1f} s"
                 f"  {item.name}{detail}{cpu}")

    # --- running --------------------------------------------------------------------------------

    def run(self):
        """Runs every step; 0 when every one passed, else 1."""
        os.makedirs(self.logs, exist_ok=True)
        self._started = time.monotonic()
        load = _load()
        if self.title:
            self.say(f"{self.title} (logs in {os.path.relpath(self.logs)}; load {load})")
        threads = [threading.Thread(target=self._run_guarded, args=(s,), daemon=True)
                   for s in self.steps.values()]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        return self._summary(load)

    def _run_guarded(self, step):
        """Runs the step; a fault of the runner's own fails it, never leaves the others waiting."""
        try:
            self._run_step(step)
        except Exception as e:  # reported as the step's failure
            if step.result is None:  # not yet reported
                step.result, step.detail = FAILED, f"(the runner: {e!r})"
                self.ended(step)
                self._done(step)

    def _run_step(self, step):
        waits = step.needs + step.after
        with self._lock:
            self._lock.wait_for(lambda: all(self.steps[n].result for n in waits))
        failed = [n for n in step.needs if self.steps[n].result != PASSED]
        if failed:
            step.result, step.detail = SKIPPED, f"({', '.join(failed)} did not pass)"
            self.ended(step)
            self._done(step)
            return
        with self._lock:
            self._lock.wait_for(lambda: not self._held & set(step.locks))
            self._held |= set(step.locks)
        token = None
        try:
            token = self._take_job(step) if step.builds else None
            self._execute(step)
            if step.on_end is not None:
                step.on_end(step)
        except Exception as e:
            step.result, step.detail = FAILED, f"(the runner: {e!r})"
        finally:
            if token is not None:
                self.jobserver.give(token)
            with self._lock:
                self._held -= set(step.locks)
            self.ended(step)
            self._done(step)

    def _take_job(self, step):
        """A job of the jobserver, once every build given before this one that is ready has its
        own."""
        earlier = [self.steps[n] for n in self._builds[:self._builds.index(step.name)]]
        with self._lock:
            step.ready = True
            self._lock.notify_all()
            self._lock.wait_for(lambda: all(not s.ready or s.started or s.result
                                            for s in earlier))
        token = self.jobserver.take()
        with self._lock:
            step.started = True
            self._lock.notify_all()
        return token

    def _done(self, step):
        with self._lock:
            self._lock.notify_all()

    def _execute(self, step):
        step.log = os.path.join(self.logs, _file_name(step.name) + ".log")
        env = dict(os.environ, **step.env)
        fds = ()
        if step.builds:
            env.update(self.jobserver.env)
            fds = self.jobserver.fds
        command = step.command if isinstance(step.command, list) else ["bash", "-c", step.command]
        started = time.monotonic()
        # The output goes to the log file, not through a pipe: a daemon that a command leaves
        # running (a Wine server) would hold a pipe open long after the command's end.
        with open(step.log, "w") as log, open(step.log) as reader:
            log.write(f"$ {step.command if isinstance(step.command, str) else ' '.join(command)}\n")
            log.flush()
            try:
                popen = subprocess.Popen(command, cwd=step.cwd, env=env, pass_fds=fds,
                                         stdin=subprocess.DEVNULL, stdout=log,
                                         stderr=subprocess.STDOUT)
            except OSError as e:
                log.write(f"{e}\n")
                step.result, step.seconds = FAILED, time.monotonic() - started
                return
            pending = ""
            while True:
                pid, status, usage = os.wait4(popen.pid, os.WNOHANG)
                pending += reader.read()
                *lines, pending = pending.split("\n")
                if step.parse is not None:
                    for line in lines:
                        step.parse(self, step, line)
                if pid:
                    break
                time.sleep(0.1)  # how often the log is read while the command runs
            # The exit code from the whole wait status: negative for a command that a signal
            # ended, whose WEXITSTATUS alone would be 0, a pass.
            popen.returncode = os.waitstatus_to_exitcode(status)
        if step.parse is not None and pending:
            step.parse(self, step, pending)
        step.seconds = time.monotonic() - started
        step.cpu = usage.ru_utime + usage.ru_stime
        step.result = PASSED if popen.returncode == 0 else FAILED
        if popen.returncode != 0 and not step.detail:
            step.detail = f"({_ending(popen.returncode)})"

    # --- the end --------------------------------------------------------------------------------

    def _summary(self, load_at_start):
        wall = time.monotonic() - self._started
        failed = [r for r in self.results if r.result == FAILED]
        skipped = [r for r in self.results if r.result == SKIPPED]
        for item in failed:
            if getattr(item, "show_log", True):
                self._show_log(item)
        steps = [r for r in self.results if isinstance(r, Step)]
        parts = [r for r in self.results if not isinstance(r, Step)]
        cpu = sum(s.cpu or 0 for s in steps)
        self.say("")
        self.say(f"{len(steps)} steps and {len(parts)} tests in {_clock(wall)} "
                 f"({wall:.0f} s), CPU of the steps' processes {cpu:.0f} s; load at the start "
                 f"{load_at_start}, at the end {_load()}")
        # The longest of what ran on its own: the tests of a ctest run rather than the run.
        own = [r for r in self.results if not (isinstance(r, Step) and r.parse is not None)]
        longest = sorted(own, key=lambda r: r.seconds, reverse=True)[:5]
        self.say("the five longest: " + "; ".join(f"{r.name} {r.seconds:.0f} s" for r in longest))
        heavy = sorted((s for s in steps if s.cpu), key=lambda s: s.cpu, reverse=True)[:5]
        self.say("the most CPU: " + "; ".join(f"{s.name} {s.cpu:.0f} s" for s in heavy))
        if skipped:
            self.say("skipped: " + ", ".join(r.name for r in skipped))
        if failed:
            self.say("FAILED: " + ", ".join(r.name for r in failed))
            return 1
        return 0

    def _show_log(self, item, lines=150):
        self.say(f"\n---- {item.name}: {item.result} {item.detail}".rstrip())
        if not item.log or not os.path.exists(item.log):
            return
        with open(item.log, errors="replace") as f:
            text = f.read().splitlines()
        if len(text) > lines:
            self.say(f"(the last {lines} of {len(text)} lines of {os.path.relpath(item.log)})")
        for line in text[-lines:]:
            self.say("  " + line)
        self.say(f"---- the whole log: {os.path.relpath(item.log)}")


def _ending(code):
    """How a command that failed ended, from its exit code as waitstatus_to_exitcode gives it:
    "exit N", or "killed by SIGNAME" for a negative one."""
    if code >= 0:
        return f"exit {code}"
    try:
        return f"killed by {signal.Signals(-code).name}"
    except ValueError:
        return f"killed by signal {-code}"


def _clock(seconds):
    return f"{int(seconds) // 60:3d}:{int(seconds) % 60:02d}"


def _file_name(name):
    return re.sub(r"[^A-Za-z0-9._-]+", "_", name).strip("_")


def _load():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "unknown"
