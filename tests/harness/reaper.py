"""Cleans up after a Python process that died without doing so itself (ctest's timeout kills
it outright): the Xvfbs it started, the Wine prefixes it made, its folders.

A Reaper starts this file as a watcher process in a session of its own and tells it, one line
each ("xvfb PID", "prefix PATH", "dir PATH"), what to clean up; the watcher acts once its stdin
closes, when the Python process has ended, however it ended. A process that cleans up itself
closes the Reaper afterwards; the watcher's pass then finds nothing left to do. The watcher
imports nothing of the harness.
"""

import os
import shutil
import signal
import subprocess
import sys


class Reaper:
    """The watcher of this Python process (see above)."""

    def __init__(self, folder=None):
        """folder, if given: removed once this process has ended."""
        self._popen = subprocess.Popen([sys.executable, os.path.abspath(__file__)],
                                       stdin=subprocess.PIPE, text=True, start_new_session=True)
        if folder is not None:
            self.tell("dir", folder)

    def tell(self, kind, value):
        """What to clean up: "xvfb" PID, "prefix" PATH or "dir" PATH."""
        self._popen.stdin.write(f"{kind} {value}\n")
        self._popen.stdin.flush()

    def close(self):
        """Once all is cleaned up: the watcher's pass then finds nothing left to do."""
        self._popen.stdin.close()
        self._popen.wait(60)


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
