"""A private Xvfb: the one way the cases, the showcases and the benchmarks start an X server.

    with Xvfb("1024x768x24") as xvfb:    # xvfb.display is ":N", and the server is ready
        ...

The server picks a free display itself (-displayfd) and writes its number once it accepts
connections, which is what the start waits for; it never resets (-noreset): without it, what
was set on it (xrandr's monitors, the desktop picture) is forgotten whenever for a moment no
client is connected. Shell scripts start one through the command line:

    python3 -m harness.xvfb start [--screen 1024x768x24] [--log FILE] [OPTION...]
        prints ":N PID" once the server is ready; it keeps running
    python3 -m harness.xvfb stop PID
        ends that server and returns once it is gone
    python3 -m harness.xvfb run [--screen 1024x768x24] PROGRAM [ARG...]
        runs the program with DISPLAY on a server of its own, ended with it; its exit code
"""

import argparse
import os
import select
import signal
import subprocess
import sys
import time


class Xvfb:
    def __init__(self, screen="1024x768x24", log_path=None, options=(), reaper=None, timeout=30):
        """Starts an Xvfb of screen ("WIDTHxHEIGHTxDEPTH") on a free display with options added,
        writing to log_path (else nowhere), and returns once it accepts connections. reaper
        (reaper.Reaper) is told of it at once, so that it ends even if this process is killed
        during the wait. RuntimeError when it does not start within timeout seconds."""
        self.screen = screen
        read_end, write_end = os.pipe()
        log = open(log_path, "ab") if log_path else subprocess.DEVNULL
        try:
            self._popen = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                 "-noreset", *[o for o in options if o != "-noreset"]],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        finally:
            os.close(write_end)
            if log is not subprocess.DEVNULL:
                log.close()
        try:
            if reaper is not None:
                reaper.tell("xvfb", self.pid)
            self.display = ":" + _display_number(read_end, timeout)
        except BaseException:
            self.close()
            raise
        finally:
            os.close(read_end)

    @property
    def pid(self):
        return self._popen.pid

    def close(self):
        """Ends the server."""
        if self._popen.poll() is None:
            self._popen.terminate()
            try:
                self._popen.wait(10)
            except subprocess.TimeoutExpired:
                self._popen.kill()
        self._popen.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _display_number(read_end, timeout):
    """What the server writes on -displayfd once it accepts connections: its display number."""
    number = b""
    deadline = time.monotonic() + timeout
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 0.5)
        if ready:
            chunk = os.read(read_end, 32)
            if not chunk:
                break  # the server ended without a display
            number += chunk
    if not number.endswith(b"\n") or not number.strip().isdigit():
        raise RuntimeError("Xvfb did not start")
    return number.decode().strip()


def stop(pid, timeout=10):
    """Ends the Xvfb of that process id (started by `start`, so not this process's child) and
    waits until it is gone; does nothing to a process that is not an Xvfb."""
    if not _is_xvfb(pid):
        return
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + timeout
    while _is_xvfb(pid):
        if time.monotonic() > deadline:
            os.kill(pid, signal.SIGKILL)
            deadline = float("inf")
        time.sleep(0.02)


def _is_xvfb(pid):
    """Whether pid is a living (not zombie) Xvfb."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            program = f.read().split(b"\0")[0]
        with open(f"/proc/{pid}/stat", "rb") as f:
            state = f.read().rsplit(b")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return os.path.basename(program) == b"Xvfb" and state != b"Z"


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = p.add_subparsers(dest="command", required=True)
    start = commands.add_parser("start", help="start a server; prints ':N PID' once it is ready")
    start.add_argument("--screen", default="1024x768x24", help="WIDTHxHEIGHTxDEPTH")
    start.add_argument("--log", help="file for what the server prints")
    start.add_argument("options", nargs=argparse.REMAINDER, help="more options for Xvfb")
    end = commands.add_parser("stop", help="end a server started so")
    end.add_argument("pid", type=int)
    run = commands.add_parser("run", help="run a program on a server of its own")
    run.add_argument("--screen", default="1024x768x24", help="WIDTHxHEIGHTxDEPTH")
    run.add_argument("program", nargs=argparse.REMAINDER, help="the program and its arguments")
    args = p.parse_args()
    if args.command == "stop":
        stop(args.pid)
        return 0
    if args.command == "run":
        with Xvfb(args.screen) as xvfb:
            return subprocess.call(args.program, env=dict(os.environ, DISPLAY=xvfb.display))
    xvfb = Xvfb(args.screen, args.log, args.options)
    print(f"{xvfb.display} {xvfb.pid}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
