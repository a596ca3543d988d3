"""The processes that the cases start: a Program and the lines it prints, the processes found
by their environment, and the termination signals turned into a clean exit."""

import os
import queue
import signal
import threading


class Program:
    """A started process, and the lines it prints on one stream, read as they come so that the
    case can wait for the next one."""

    def __init__(self, popen, args, stream=None):
        self._popen = popen
        self.args = args
        self.lines = []  # every line read so far, without its end
        self._new = queue.Queue()
        self._reader = None
        if stream is not None:
            self._reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
            self._reader.start()

    @property
    def pid(self):
        return self._popen.pid

    @property
    def is_running(self):
        return self._popen.poll() is None

    def next_line(self, timeout):
        """The next line it printed, None after timeout or at its end."""
        try:
            return self._new.get(timeout=timeout)
        except queue.Empty:
            return None

    def kill(self):
        if self.is_running:
            self._popen.kill()
        self._popen.wait()

    def _read_to_the_end(self, timeout):
        """Once the program has ended: waits until all it printed is in lines."""
        if self._reader is not None:
            self._reader.join(timeout)

    def _read(self, stream):
        for line in stream:
            line = line.rstrip("\r\n")
            self.lines.append(line)
            self._new.put(line)
        self._new.put(None)


def pids_with_environment(entry):
    """The living (not zombie) processes whose environment holds entry, "NAME=value"."""
    wanted = os.fsencode(entry)
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                environ = f.read().split(b"\0")
            with open(f"/proc/{name}/stat", "rb") as f:
                state = f.read().rsplit(b")", 1)[1].split()[0]
        except OSError:
            continue
        if wanted in environ and state != b"Z":
            pids.append(int(name))
    return pids


_signals_installed = False


def end_on_termination_signals():
    """SIGTERM and SIGHUP unwind like an exception, so with blocks and atexit clean up."""
    global _signals_installed
    if _signals_installed or threading.current_thread() is not threading.main_thread():
        return
    _signals_installed = True

    def unwind(signum, frame):
        raise SystemExit(128 + signum)

    for sig in (signal.SIGTERM, signal.SIGHUP):
        if signal.getsignal(sig) in (signal.SIG_DFL, None):
            signal.signal(sig, unwind)
