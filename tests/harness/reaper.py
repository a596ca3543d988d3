"""Cleans up after a process that ended without doing so itself (ctest's timeout kills it
outright, Ctrl-C cuts it short): the Xvfbs it started, the Wine prefixes it made, its folders;
and, for Ctrl-C, every process that an entry point started, however far down and in whatever
session (Wine servers, displays, browsers, daemons). The one way every script and tool of the
project ends on Ctrl-C.

A Reaper starts this file as a watcher process in a session of its own and tells it, one line
each, what to clean up:

    xvfb PID        the Xvfb of that process id
    prefix PATH     the Wine prefix there (its server and every program in it)
    dir PATH        the folder there
    mark NAME=VALUE every process with this entry in its environment
    end             clean up now and end
    interrupt       Ctrl-C: clean up now, the marked processes too, and end

The watcher acts once its stdin closes (the Python process has ended, however it ended), once
the process given by --pid has ended (a shell script, tools/interrupt.sh, whose children may
hold the pipe open) or at "end" or "interrupt". A
process that cleans up itself closes the Reaper afterwards; the watcher's pass then finds
nothing left to do. The watcher imports nothing of the harness.

An entry point (a program a person starts: make test, make run, a showcase, a benchmark) calls
interruptible() first. Ctrl-C, which a terminal sends to the whole process group, then ends it
within seconds: the outermost entry point says "interrupted" in one line, everything it started
is ended and its folders removed (the watcher does that before the program exits), and it exits
with 130. The outermost one marks every process started beneath it (ORVANE_REAP in their
environment), ended at its end whatever the end, and gives them a temporary folder of their own
(TMPDIR), removed then too; an
entry point started beneath another says nothing and exits with 130, the outer one's watcher
ending whatever it leaves. A second Ctrl-C ends the program at once; the watchers still clean
up.
"""

import errno
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MARK = "ORVANE_REAP"  # in the environment of everything an entry point starts
WATCHER_OF = "ORVANE_REAPER_OF"  # in a watcher's own instead: it outlives what it watches
INTERRUPTED = 130  # the exit code of a program that SIGINT ended, as shells give it

_live = []  # the Reapers of this process not yet closed
_entry = {}  # the entry point's own: its Reaper, whether outermost


class Reaper:
    """The watcher of this Python process (see above)."""

    def __init__(self, folder=None):
        """folder, if given: removed once this process has ended."""
        env = {k: v for k, v in os.environ.items() if k != MARK}
        env[WATCHER_OF] = os.environ.get(MARK, "")
        self._popen = subprocess.Popen([sys.executable, os.path.abspath(__file__)],
                                       stdin=subprocess.PIPE, text=True, start_new_session=True,
                                       env=env)
        _live.append(self)
        if folder is not None:
            self.tell("dir", folder)

    def tell(self, kind, value):
        """What to clean up: "xvfb" PID, "prefix" PATH, "dir" PATH or "mark" NAME=VALUE."""
        self._popen.stdin.write(f"{kind} {value}\n")
        self._popen.stdin.flush()

    def close(self):
        """Once all is cleaned up: the watcher's pass then finds nothing left to do."""
        if self in _live:
            _live.remove(self)
        if not self._popen.stdin.closed:
            self._popen.stdin.close()
        self._popen.wait(60)

    def interrupt(self, timeout=30):
        """Ctrl-C: the watcher cleans up now, the marked processes too; returns once it has."""
        try:
            self._popen.stdin.write("interrupt\n")
            self._popen.stdin.flush()
            self._popen.wait(timeout)
        except (OSError, ValueError, subprocess.TimeoutExpired):
            pass


def interruptible(entry_point=True):
    """Ctrl-C ends this program as it ends every entry point of the project (see above); the
    entry point's Reaper, to tell it of the folders that Ctrl-C must not leave. entry_point
    False: a helper that other scripts start (it is never the outermost one, and says nothing
    on Ctrl-C)."""
    if _entry:
        return _entry["reaper"]
    outermost = entry_point and not os.environ.get(MARK)
    if outermost:
        os.environ[MARK] = f"{os.getpid()}-{time.time_ns()}"
    reaper = Reaper()
    if outermost:
        reaper.tell("mark", f"{MARK}={os.environ[MARK]}")
        # Everything below makes its temporary files in a folder that goes with this program.
        private = tempfile.mkdtemp(prefix="orvane-tmp.")
        reaper.tell("dir", private)
        # As /tmp is, open to others to pass through (a daemon run as another user reads a
        # folder of its own there); what is made in it keeps its own modes.
        os.chmod(private, 0o755)
        os.environ["TMPDIR"] = tempfile.tempdir = private
    _entry.update(reaper=reaper, outermost=outermost)
    signal.signal(signal.SIGINT, _on_interrupt)
    return reaper


def _on_interrupt(signum, frame):
    # A second Ctrl-C ends the program at once; its watchers still clean up after it.
    signal.signal(signal.SIGINT, lambda *_: os._exit(INTERRUPTED))
    if _entry.get("outermost"):
        os.write(2, b"interrupted\n")
    # The outermost starts nothing more (its other threads would go on with the next steps);
    # none says anything more: what it would say of parts cut short is no result.
    if _entry.get("outermost"):
        subprocess.Popen._execute_child = _refused
    quiet = os.open(os.devnull, os.O_WRONLY)
    for fd in (1, 2):
        os.dup2(quiet, fd)
    if _entry.get("outermost"):
        # Its own watcher last: it ends what the others leave, then removes the folders.
        for reaper in [r for r in _live if r is not _entry["reaper"]] + [_entry["reaper"]]:
            reaper.interrupt()
        os._exit(INTERRUPTED)
    raise SystemExit(INTERRUPTED)  # with blocks and finally clauses clean up on the way out


def _refused(*args, **kwargs):
    raise OSError(errno.EINTR, "interrupted: nothing more is started")


# --- the watcher --------------------------------------------------------------------------------


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            return f.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except (OSError, IndexError):
        return False


def _is_xvfb(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return b"Xvfb" in f.read().split(b"\0")[0] and _alive(pid)
    except OSError:
        return False


def _with_entry(entry, spared):
    """The living processes whose environment holds entry, but those spared."""
    wanted = os.fsencode(entry)
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) in spared:
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if wanted in f.read().split(b"\0") and _alive(name):
                    found.append(int(name))
        except OSError:
            continue
    return found


def _watchers_of(value):
    """The living watchers of the processes that carry MARK=value."""
    return _with_entry(f"{WATCHER_OF}={value}", {os.getpid()})


def _end_marked(marks, spared, timeout=10):
    """Ends every process that carries one of the marks: SIGTERM, SIGKILL for those still
    there after a few seconds; again for any that a dying one started meanwhile."""
    seen = {}
    # Those that Ctrl-C reached end on their own, cleaning up as they go: a moment for them.
    grace = time.monotonic() + 1
    while time.monotonic() < grace and any(_with_entry(m, spared) for m in marks):
        time.sleep(0.05)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        left = {pid for mark in marks for pid in _with_entry(mark, spared)}
        if not left:
            return
        for pid in left:
            first = seen.setdefault(pid, time.monotonic())
            try:
                os.kill(pid, signal.SIGTERM if time.monotonic() - first < 3 else signal.SIGKILL)
            except OSError:
                pass
        time.sleep(0.1)


def _orders(stream, watched):
    """The orders read until stdin closes, the watched process ends or "interrupt" comes;
    whether it came."""
    orders = []
    pidfd = os.pidfd_open(watched) if watched else None
    pending = b""
    fd = stream.fileno()
    while True:
        waits = [fd] + ([pidfd] if pidfd is not None else [])
        ready, _, _ = select.select(waits, [], [])
        if fd in ready:
            chunk = os.read(fd, 65536)
            pending += chunk
            *lines, pending = pending.split(b"\n")
            orders += [line.decode() for line in lines]
            if "interrupt" in orders or "end" in orders:
                return orders, "interrupt" in orders
            if not chunk:
                return orders, False
        elif pidfd in ready:
            # Ended: what it wrote before its end is in the pipe still.
            os.set_blocking(fd, False)
            try:
                pending += os.read(fd, 1 << 20) or b""
            except BlockingIOError:
                pass
            orders += [line.decode() for line in pending.split(b"\n") if line]
            return orders, "interrupt" in orders


def main():
    watched = int(sys.argv[2]) if sys.argv[1:2] == ["--pid"] else None
    orders, _ = _orders(sys.stdin, watched)
    xvfb, prefix, folders, marks = [], [], [], []
    for line in orders:
        kind, _, value = line.partition(" ")
        {"xvfb": xvfb, "prefix": prefix, "dir": folders, "mark": marks}.get(kind, []).append(value)
    for path in prefix:
        if os.path.isdir(path):
            env = dict(os.environ, WINEPREFIX=path)
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30, check=False)
    # What an entry point started is ended with it, however it ended (a step that failed half
    # way leaves its display running otherwise).
    if marks:
        _end_marked(marks, {os.getpid(), os.getppid(), watched or 0})
        # The watchers beneath clean up what theirs left (their prefixes, their folders).
        values = [m.partition("=")[2] for m in marks]
        deadline = time.monotonic() + 20
        while any(_watchers_of(v) for v in values) and time.monotonic() < deadline:
            time.sleep(0.05)
    for pid in xvfb:
        if _is_xvfb(pid):
            os.kill(int(pid), signal.SIGTERM)
    deadline = time.monotonic() + 5
    while any(_is_xvfb(pid) for pid in xvfb) and time.monotonic() < deadline:
        time.sleep(0.02)
    for pid in xvfb:
        if _is_xvfb(pid):
            os.kill(int(pid), signal.SIGKILL)
    for path in folders:
        shutil.rmtree(path, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    main()
