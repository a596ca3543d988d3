#!/usr/bin/env python3
"""Builds the presets that `make run` shows (tools/run.sh --build), in a few lines: one as the
build begins, naming where its whole output goes, and one as each preset is built, with its
seconds; on a terminal, the build's progress in one line that changes in place. A build that
fails shows the last lines of its output, and the exit code is 1.

    build.py [--jobs N] PRESET...
"""

import argparse
import os
import re
import subprocess
import sys
import time

from recording import REPO_ROOT, say

from harness.reaper import interruptible

PROGRESS = re.compile(r"^\[\s*(\d+)%\]")


def build(preset, jobs, log, show):
    """Configures and builds the preset, its output into log; whether it built."""
    log.write(f"== {preset}\n")
    log.flush()
    if subprocess.run(["cmake", "--preset", preset], cwd=REPO_ROOT, stdout=log,
                      stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL).returncode != 0:
        return False
    process = subprocess.Popen(["cmake", "--build", "--preset", preset, "-j", str(jobs)],
                               cwd=REPO_ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL, text=True, errors="replace")
    for line in process.stdout:
        log.write(line)
        found = PROGRESS.match(line)
        if found and show:
            sys.stdout.write(f"\rrun: building {preset}: {found.group(1)}%")
            sys.stdout.flush()
    if show:
        sys.stdout.write("\r\033[K")
    return process.wait() == 0


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--jobs", type=int, default=os.cpu_count())
    p.add_argument("presets", nargs="+")
    args = p.parse_args()
    interruptible()
    os.makedirs(os.path.join(REPO_ROOT, "build"), exist_ok=True)
    path = os.path.join(REPO_ROOT, "build", "run-build.log")
    say(f"building {', '.join(args.presets)} with {args.jobs} jobs (the whole output in "
        f"{os.path.relpath(path)})")
    with open(path, "w") as log:
        for preset in args.presets:
            started = time.monotonic()
            if not build(preset, args.jobs, log, sys.stdout.isatty()):
                log.flush()
                with open(path, errors="replace") as f:
                    lines = f.read().splitlines()
                for line in lines[-30:]:
                    print(line)
                say(f"the build of {preset} failed (the last lines above; all of it in "
                    f"{os.path.relpath(path)})")
                return 1
            say(f"{preset} built in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
