"""orvane as the cases start it: one process of the program, as XScreenSaver or a user starts
it, with what it prints; and what the cases know of the machine it runs on."""

import signal
import subprocess
import time

from harness.processes import Program

GETIMAGE_DIR = "/usr/libexec/xscreensaver"  # where Debian keeps xscreensaver-getimage
PLAIN_PATH = "/usr/local/bin:/usr/bin:/bin"
MAGENTA = 0xFF00FF  # in no desktop_pattern() of a screen up to 4096 pixels wide


class Orvane(Program):
    """One orvane process; its stderr lines are kept (lines) and can be waited for."""

    def __init__(self, program, args, env, path=PLAIN_PATH):
        env = dict(env, PATH=path)
        args = [program, *[str(a) for a in args]]
        popen = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        super().__init__(popen, args, popen.stderr)

    def wait(self, timeout):
        """The exit code, once all it printed is in lines; None when it still runs after timeout
        seconds."""
        try:
            code = self._popen.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        self._read_to_the_end(10)
        return code

    def terminate(self, timeout=10):
        """SIGTERM, as XScreenSaver ends a hack; (exit code or None, seconds to the exit)."""
        started = time.monotonic()
        if self.is_running:
            self._popen.send_signal(signal.SIGTERM)
        code = self.wait(timeout)
        return code, time.monotonic() - started

    def children(self):
        """The names (as /proc has them, 15 characters at most) of the processes it started that
        still run."""
        try:
            with open(f"/proc/{self._popen.pid}/task/{self._popen.pid}/children") as f:
                pids = f.read().split()
        except OSError:
            return []
        names = []
        for pid in pids:
            try:
                with open(f"/proc/{pid}/comm") as f:
                    names.append(f.read().strip())
            except OSError:
                pass
        return names

    def printed(self):
        """Every line it printed on stderr, once it has ended."""
        self.wait(5)
        return self.lines
