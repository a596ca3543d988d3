"""Runs the real Orvane.scr under Wine on a private X display, the way the display settings start
it, and looks at its windows and at the screen.

    with Session(scr="build/win64/Orvane.scr", host="build/win64/e2e_host.exe") as s:
        s.set_desktop()
        saver = s.start("/s")
        s.find_window("Orvane_main", timeout=10)
        s.key("a")
        assert saver.wait(10) == 0

A Session owns a private display (harness.display), a WINEPREFIX in a temporary folder (a copy
of the template that harness.wineprefix makes once) and every Wine process in it; close() (or
leaving the with block, or the end of the Python process, or SIGTERM) ends them all and removes
the folder. Should the Python process be killed outright, its Reaper (harness.reaper) does the
same.
"""

import atexit
import contextlib
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

from harness import wineprefix
from harness.display import PrivateDisplay
from harness.frames import desktop_pattern
from harness.processes import Program, end_on_termination_signals, pids_with_environment
from harness.reaper import Reaper
from harness.waiting import wait_for
from harness.xlib import MapWatch, XDisplay



class WineProcess(Program):
    """A Windows program started in the Session's prefix; what it prints on stdout is read."""

    def __init__(self, popen, args):
        super().__init__(popen, args, popen.stdout)

    @property
    def exit_code(self):
        """The exit code once the program has ended, else None."""
        return self._popen.poll()

    def wait(self, timeout):
        """The exit code; TimeoutError when the program still runs after timeout seconds."""
        try:
            return self._popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"{self.args} still runs after {timeout} s") from None

    def next_json(self, timeout):
        """The next printed line that is a JSON object, None after timeout or at the end."""
        deadline = time.monotonic() + timeout
        while True:
            line = self.next_line(max(0.0, deadline - time.monotonic()))
            if line is None:
                return None
            try:
                value = json.loads(line)
            except ValueError:
                continue
            if isinstance(value, dict):
                return value

    def __repr__(self):
        state = "running" if self.is_running else f"ended with {self.exit_code}"
        return f"<{' '.join(self.args)}: {state}>"


class RunResult:
    """What one watched start did: whether it ended, its exit code, the windows it mapped."""

    def __init__(self, ended, exit_code, windows, seconds):
        self.ended = ended
        self.exit_code = exit_code
        self.windows = windows
        self.seconds = seconds

    def __repr__(self):
        return (f"<ended={self.ended} exit_code={self.exit_code} windows={self.windows} "
                f"after {self.seconds:.1f} s>")


class HostWindow:
    """A top-level window made by `e2e_host window`, there until the with block ends: its
    handle, its X window, whether it was the foreground window once shown, and when (monotonic
    seconds) its program said it was shown."""

    def __init__(self, process, hwnd, x_window, foreground=None, shown_at=None):
        self.process = process
        self.hwnd = hwnd
        self.x_window = x_window
        self.foreground = foreground
        self.shown_at = shown_at


class Session:
    """One private display and Wine prefix, and the programs started in it."""

    def __init__(self, scr=None, host=None, display=None, screen="1024x768x24",
                 picture_dir=None, log=None, arch="win64"):
        """scr, host: paths of Orvane.scr and e2e_host.exe. display: use this X display instead
        of a private Xvfb (nothing is drawn on its desktop then). picture_dir: where
        save_picture() writes (default: a folder that goes with the Session). arch: the kind of
        prefix, "win64" (64-bit Windows) or "win32"."""
        self.scr = os.path.abspath(scr) if scr else None
        self.host = os.path.abspath(host) if host else None
        self._log = log or (lambda text: None)
        self._closed = False
        self._programs = []
        self._screen = None  # the private display the programs run on, if any
        self._reaper = None
        self.desktop = None
        self.x = None
        self.root = tempfile.mkdtemp(prefix="orvane-e2e.")
        self.picture_dir = picture_dir or os.path.join(self.root, "pictures")
        atexit.register(self.close)
        end_on_termination_signals()
        try:
            self._reaper = Reaper(self.root)
            if display is None:
                self._screen = PrivateDisplay(screen, self.root, self._reaper)
            self.display = display or self._screen.name
            self.prefix = os.path.join(self.root, "prefix")
            self.env = wineprefix.environment(self.prefix, arch, self.display)
            self._make_prefix(arch)
            self._monitors = 0
            if self._screen is not None:
                self.x = self._screen.x
                self.set_desktop(self._screen.desktop)
            else:
                self.x = XDisplay(self.display)
        except BaseException:
            self.close()
            raise

    # --- lifetime -------------------------------------------------------------------------------

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Ends every Wine process of the prefix and the private display, removes the folder."""
        if self._closed:
            return
        self._closed = True
        try:
            self.end_programs()
            if self.x is not None and self._screen is None:
                self.x.close()
            if os.path.isdir(os.path.join(self.root, "prefix")):
                subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=60, check=False)
            if self._screen is not None:
                self._screen.close()
            shutil.rmtree(self.root, ignore_errors=True)
        finally:
            if self._reaper is not None:
                self._reaper.close()
            atexit.unregister(self.close)

    def _make_prefix(self, arch):
        self._reaper.tell("prefix", self.prefix)
        started = time.monotonic()
        wineprefix.copy(self.prefix, arch, log=self._log)
        # A persistent server keeps each later start of a program well under a second.
        self._quiet(["wineserver", "-p"], timeout=60)
        self._log(f"prefix ready on {self.display} in {time.monotonic() - started:.1f} s")

    @contextlib.contextmanager
    def other_screen(self, screen, monitors=None):
        """For the with block, the Session's programs run on a second private X display of this
        size ("WIDTHxHEIGHTxDEPTH"), split into these monitors (set_monitors), in the same
        prefix; then on the first display again. Each way costs a restart of the prefix's
        server, not a new prefix. No program may be running."""
        if self._screen is None:
            raise RuntimeError("other_screen needs a Session with its own display")
        self.end_programs()
        first = (self._screen, self.display, self.x, self.desktop)

        def to_other():
            self._screen = PrivateDisplay(screen, self.root, self._reaper)
            self.display = self._screen.name
            self.env["DISPLAY"] = self.display

        def back():
            if self._screen is not first[0]:
                self._screen.close()
            self._screen, self.display, self.x, self.desktop = first
            self.env["DISPLAY"] = self.display

        try:
            self._restart_server(to_other)
            if monitors:
                self.set_monitors(monitors)
            self.x = self._screen.x
            self.set_desktop(self._screen.desktop)
            yield self
        finally:
            self.end_programs()
            if self._monitors:
                self.reg("delete", r"HKCU\Software\Wine\X11 Driver", "/v", "UseXRandR", "/f")
                self._monitors = 0
            self._restart_server(back)

    def set_monitors(self, monitors):
        """Splits the screen into monitors, the first one primary: each an xrandr geometry
        "WIDTH/MMxHEIGHT/MM+X+Y" of the X screen, e.g. ["1024/271x768/203+0+0",
        "800/212x600/159+1024+0"] for a second monitor right of the primary one. Wine then
        reports them (and the virtual screen around them, its corner where the primary monitor's
        is (0, 0)) to every program started afterwards. No program may be running."""
        for index in range(self._monitors):
            self._xrandr("--delmonitor", f"orvane{index}")
        for index, geometry in enumerate(monitors):
            self._xrandr("--setmonitor", f"orvane{index}", geometry,
                         "screen" if index == 0 else "none")
        self._monitors = len(monitors)
        # Through Xinerama, which follows the monitors above; read as the server starts.
        self.reg("add", r"HKCU\Software\Wine\X11 Driver", "/v", "UseXRandR", "/d", "N", "/f")
        self._restart_server(lambda: None)

    def _restart_server(self, meanwhile):
        """Ends the prefix's server with every program in it, runs meanwhile, starts it again."""
        self._quiet(["wineserver", "-k"], timeout=60)
        self._quiet(["wineserver", "-w"], timeout=60)
        meanwhile()
        self._quiet(["wineserver", "-p"], timeout=60)

    def reg(self, *args):
        """Runs `wine reg` in the prefix; returns (exit code, what it printed). The output goes
        through a file: the prefix's background programs would keep a pipe open."""
        with tempfile.TemporaryFile() as out:
            done = subprocess.run(["wine", "reg", *args], env=self.env, stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=subprocess.DEVNULL, timeout=60, check=False)
            out.seek(0)
            return done.returncode, out.read().decode("utf-8", "replace")

    def _xrandr(self, *args):
        subprocess.run(["xrandr", *args], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30,
                       check=True)

    def _quiet(self, command, timeout):
        with open(os.path.join(self.root, "wine.log"), "ab") as log:
            subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                           stderr=log, timeout=timeout, check=False)

    # --- programs -------------------------------------------------------------------------------

    def start(self, *args):
        """Starts Orvane.scr with these arguments, as the display settings do: `/s`, `/c`,
        `/p <hwnd>`, `/a <hwnd>` or none."""
        return self.start_program(self.scr, *args)

    def start_host(self, *args):
        """Starts e2e_host.exe with these arguments, its printed lines readable."""
        return self.start_program(self.host, *args, capture=True)

    def start_program(self, path, *args, capture=False):
        if not path:
            raise ValueError("no program path given to the Session")
        args = [str(a) for a in args]
        popen = subprocess.Popen(
            [wineprefix.loader(path), path, *args], env=self.env, cwd=os.path.dirname(path),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, text=capture or None,
            encoding="utf-8" if capture else None, errors="replace" if capture else None)
        process = WineProcess(popen, [os.path.basename(path), *args])
        self._programs.append(process)
        return process

    def run(self, *args, timeout=20):
        """Starts Orvane.scr with these arguments and waits for its end, recording every
        top-level window mapped meanwhile. A program still running after timeout seconds is
        killed; the result then says ended=False."""
        watch = MapWatch(self.display).start()
        try:
            started = time.monotonic()
            process = self.start(*args)
            ended = True
            while process.is_running:
                if time.monotonic() - started > timeout:
                    ended = False
                    break
                watch.poll()
                time.sleep(0.01)
            seconds = time.monotonic() - started
            windows = list(watch.poll())
            exit_code = process.exit_code
            if not ended:
                process.kill()
            return RunResult(ended, exit_code, windows, seconds)
        finally:
            watch.close()

    def run_command_line(self, command_line, timeout=20):
        """Like run(), but Orvane.scr gets exactly this command line (quotes, tabs, non-ASCII
        text and the program name included), through CreateProcessW in `e2e_host exec`.
        scr_windows_path is the program's name as the display settings would quote it."""
        watch = MapWatch(self.display).start()
        try:
            started = time.monotonic()
            host = self.start_host("exec", self.scr_windows_path, command_line, timeout)
            report = {}
            while report.get("event") != "ended":
                watch.poll()
                running = host.is_running
                # Once it has ended, what it printed up to the end of its output (None there),
                # however long that takes to be read on a busy machine.
                value = host.next_json(0.01 if running else 60)
                if value is not None:
                    report = value
                elif not running or time.monotonic() - started > timeout + 30:
                    break
            seconds = time.monotonic() - started
            windows = list(watch.poll())
            host.kill()
            if not report or report.get("event") != "ended":
                raise RuntimeError(f"e2e_host exec reported nothing useful: {report}; it "
                                   f"printed {host.lines[-5:]}, exit code {host.exit_code}")
            return RunResult(report["ended"], report["exit_code"], windows, seconds)
        finally:
            watch.close()

    @property
    def scr_windows_path(self):
        return windows_path(self.scr)

    def watch(self):
        """A MapWatch started now (a context manager): its poll() lists every top-level window
        mapped since."""
        return MapWatch(self.display).start()

    def host_window(self, title, seconds=600, how="normal"):
        """A visible top-level window titled title, made by another program (`e2e_host window`),
        shown as how says: "normal", "foreground" (made the foreground window) or
        "notification" (topmost, never activated); use as a context manager. Returns once the
        window is on the display."""
        process = self.start_host("window", title, seconds, how)
        ready = process.next_json(30)
        shown_at = time.monotonic()
        if not ready or "hwnd" not in ready:
            process.kill()
            raise RuntimeError(f"e2e_host made no window titled {title!r}: {ready}")
        window = self.find_window(title, timeout=10)
        return _HostWindowContext(HostWindow(process, ready["hwnd"], window and window.window,
                                             ready.get("foreground"), shown_at))

    def host_preview(self, width, height, ending="close", timeout=60):
        """Runs `e2e_host preview`: Orvane.scr /p inside a host window of width x height client
        pixels. Returns the JSON objects it printed, in order (see tests/e2e/README.md)."""
        process = self.start_host("preview", width, height, windows_path(self.scr), ending)
        lines = []
        deadline = time.monotonic() + timeout
        while True:
            value = process.next_json(max(0.0, deadline - time.monotonic()))
            if value is None:
                break
            lines.append(value)
        if process.is_running:
            process.kill()
        else:
            process.wait(10)
        return lines

    def end_programs(self):
        """Ends every program started by this Session and any Orvane.scr left in the prefix."""
        for process in self._programs:
            process.kill()
        self._programs = [p for p in self._programs if p.is_running]
        for pid in self.orvane_pids():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.wait_no_orvane(10)

    def orvane_pids(self):
        """Process ids of every live Wine process of this prefix that runs Orvane.scr."""
        return [pid for pid in pids_with_environment(f"WINEPREFIX={self.prefix}")
                if _runs_orvane(pid)]

    def wait_no_orvane(self, timeout):
        """Waits until no process of the prefix runs Orvane.scr; returns the ids still running."""
        deadline = time.monotonic() + timeout
        while True:
            pids = self.orvane_pids()
            if not pids or time.monotonic() > deadline:
                return pids
            time.sleep(0.05)

    # --- windows --------------------------------------------------------------------------------

    def windows(self):
        """Every top-level window of the display (mapped or not), with title and geometry."""
        return self.x.top_level_windows()

    def titles(self):
        """Titles of the mapped top-level windows."""
        return [w.title for w in self.windows() if w.mapped and w.title is not None]

    def find_window(self, title, timeout=0.0):
        """The mapped top-level window titled exactly title, waiting up to timeout seconds;
        None when there is none."""
        deadline = time.monotonic() + timeout
        while True:
            for window in self.windows():
                if window.mapped and window.title == title:
                    return window
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.02)

    def wait_window_gone(self, title, timeout):
        """True once no mapped top-level window is titled title."""
        deadline = time.monotonic() + timeout
        while self.find_window(title) is not None:
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.02)
        return True

    def close_window(self, window):
        """Closes a window as a window manager's close button would (WM_DELETE_WINDOW)."""
        self.x.close_window(getattr(window, "window", window))

    # --- the screen -----------------------------------------------------------------------------

    def grab(self, *region):
        """The screen now as a Frame; optionally only (left, top, width, height)."""
        return self.x.grab(*region)

    def frames(self, duration, interval=0.0, region=()):
        """Yields (seconds since the first, Frame) about every interval seconds for duration."""
        start = time.monotonic()
        next_at = start
        while True:
            now = time.monotonic()
            if now - start > duration:
                return
            if now < next_at:
                time.sleep(next_at - now)
            grabbed_at = time.monotonic()
            yield grabbed_at - start, self.x.grab(*region)
            next_at = grabbed_at + interval

    def sample(self, duration, interval=0.0, region=()):
        """frames() as a list, for catching short-lived pictures. Mind the memory: a whole
        1024 x 768 frame is 3 MB."""
        return list(self.frames(duration, interval, region))

    def wait_screen_change(self, reference, timeout=20, region=()):
        """The first grab (of region) that differs from the reference Frame, or None."""
        return wait_for(lambda: _differing(self.x.grab(*region), reference), timeout)

    def set_desktop(self, frame=None):
        """Puts a known picture on the desktop (default: desktop_pattern()); returns it."""
        frame = frame or desktop_pattern(self.x.width, self.x.height)
        self.x.set_root_picture(frame)
        self.desktop = frame
        return frame

    def save_picture(self, name, frame=None):
        """Saves frame (default: the screen now) as name (.png or .ppm) under picture_dir."""
        os.makedirs(self.picture_dir, exist_ok=True)
        return (frame or self.grab()).save(os.path.join(self.picture_dir, name))

    # --- input ----------------------------------------------------------------------------------

    def key(self, *keys):
        """Presses and releases keys by X name ("a", "Escape", "shift+Tab")."""
        self._xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self._xdotool("type", "--delay", "20", text)

    def move_mouse(self, x, y):
        # xdotool's --sync waits for the pointer to move, and so for 15 s when it is there already.
        if self.x.pointer() != (x, y):
            self._xdotool("mousemove", "--sync", str(x), str(y))

    def click(self, x=None, y=None, button=1):
        """Clicks button at x, y (default: where the pointer is)."""
        if x is not None:
            self.move_mouse(x, y)
        self._xdotool("click", str(button))

    def _xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30,
                       check=True)


class _HostWindowContext:
    def __init__(self, window):
        self.window = window

    def __enter__(self):
        return self.window

    def __exit__(self, *exc):
        self.window.process.kill()


def _differing(frame, reference):
    return frame if frame.pixels != reference.pixels else None


def windows_path(path):
    """The path under Wine's Z: drive."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def _runs_orvane(pid):
    """Whether the process is Orvane.scr: by its name, or by the program that wine was asked to
    start (argv[1] of a process that has not become the Windows program yet)."""
    try:
        with open(f"/proc/{pid}/comm", "rb") as f:
            comm = f.read().strip()
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            argv = f.read().split(b"\0")[:2]
    except OSError:
        return False
    names = [comm] + [a.replace(b"\\", b"/").rsplit(b"/", 1)[-1] for a in argv]
    return any(n.lower() == b"orvane.scr" for n in names)
