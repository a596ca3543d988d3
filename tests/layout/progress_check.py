#!/usr/bin/env python3
"""Runs a long command (a benchmark's quick form, as make test's run of the README's commands
does) and checks that it says what it does as it goes: its first line says about how long it
takes, and that line and at least two more come while it still runs, a second or more before
its end, not all at once at its end (as a program's buffered output would). Everything it
prints is passed on; the exit code is its own, or 1 when it kept quiet.

    progress_check.py COMMAND [ARG...]
"""

import argparse
import subprocess
import sys
import time

LINES_WHILE_RUNNING = 3
BEFORE_THE_END = 1.0  # seconds: far more than a buffer's lines take to come at the end


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("command", nargs=argparse.REMAINDER, help="the command and its arguments")
    command = p.parse_args().command
    if not command:
        p.error("no command given")
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    first = None
    arrivals = []
    for line in process.stdout:
        arrivals.append(time.monotonic())
        sys.stdout.write(line)
        sys.stdout.flush()
        if first is None:
            first = line
    code = process.wait()
    end = time.monotonic()
    while_running = sum(1 for t in arrivals if t < end - BEFORE_THE_END)
    problems = []
    if first is None or "about" not in first:
        problems.append(f"its first line does not say how long it takes: {first!r}")
    if while_running < LINES_WHILE_RUNNING:
        problems.append(f"{while_running} lines came while it ran, not {LINES_WHILE_RUNNING}")
    for problem in problems:
        print(f"progress_check: {' '.join(command)}: {problem}", file=sys.stderr)
    return code or (1 if problems else 0)


if __name__ == "__main__":
    sys.exit(main())
