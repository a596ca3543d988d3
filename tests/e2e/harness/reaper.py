"""Cleans up after a Session whose Python process died without doing so itself (ctest's timeout
kills it outright). Runs in a session of its own, reads what to clean up from stdin, one line
each ("xvfb PID", "prefix PATH", "dir PATH"), and acts when stdin closes. A Session that closes
normally has already cleaned up; the second pass finds nothing to do."""

import os
import shutil
import signal
import subprocess
import sys


def _is_xvfb(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return b"Xvfb" in f.read().split(b"\0")[0]
    except OSError:
        return False


def main():
    xvfb, prefix, folders = [], [], []
    for line in sys.stdin:
        kind, _, value = line.rstrip("\n").partition(" ")
        {"xvfb": xvfb, "prefix": prefix, "dir": folders}.get(kind, []).append(value)
    for path in prefix:
        if os.path.isdir(path):
            env = dict(os.environ, WINEPREFIX=path)
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30, check=False)
    for pid in xvfb:
        if _is_xvfb(pid):
            os.kill(int(pid), signal.SIGKILL)
    for path in folders:
        shutil.rmtree(path, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    main()
