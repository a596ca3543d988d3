"""What the showcases share: their command line and the choice between the user's display and
a private one, their messages, the desktop picture they start from, and the recording of a storm
into a picture and a GIF."""

import argparse
import os
import shlex
import subprocess
import sys
import threading

from harness import REPO_ROOT
from harness.frames import Frame

DESKTOP_SCRIPT = os.path.join(REPO_ROOT, "tools", "desktop-picture.py")
TIMING = """The frame timing is set by options or environment variables (defaults in brackets):
    --frame-ms      ORVANE_RUN_FRAME_MS      time between sampled frames [40]
    --seconds       ORVANE_RUN_SECONDS       longest time to watch the storm [15]
    --gif-frames    ORVANE_RUN_GIF_FRAMES    frames in the GIF [60]
    --gif-scale     ORVANE_RUN_GIF_SCALE     size of the GIF, percent [50]
"""


def option(name, default):
    return type(default)(os.environ.get(name, default))


def arguments(description, program_option, program_help):
    """The showcase's command line: the program to show, where the pictures go, the timing."""
    p = argparse.ArgumentParser(description=description + "\n" + TIMING,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument(program_option, required=True, help=program_help)
    p.add_argument("--out", default=os.path.join(REPO_ROOT, "out"))
    p.add_argument("--frame-ms", type=int, default=option("ORVANE_RUN_FRAME_MS", 40))
    p.add_argument("--seconds", type=float, default=option("ORVANE_RUN_SECONDS", 15.0))
    p.add_argument("--gif-frames", type=int, default=option("ORVANE_RUN_GIF_FRAMES", 60))
    p.add_argument("--gif-scale", type=int, default=option("ORVANE_RUN_GIF_SCALE", 50))
    return p.parse_args()


def showcase(description, program_option, program_help, missing, on_display, headless):
    """A showcase's whole run: its command line, the program to show checked (missing(args) is
    the message when it is not there), then on_display(args) with $DISPLAY set, else
    headless(args). The exit code: 1 when the program is missing or a part returned False."""
    args = arguments(description, program_option, program_help)
    display = os.environ.get("DISPLAY")
    problem = missing(args) or display_problem(display, shlex.join(["python3", *sys.argv]))
    if problem:
        say(problem)
        return 1
    result = on_display(args) if display else headless(args)
    return 1 if result is False else 0


def display_problem(name, command, timeout=10):
    """What is wrong with the X display of this name, in one line that ends in how to run
    command headless instead; None when it opens, when there is none to open (headless), or
    when there is no Xlib to ask yet (make deps installs it)."""
    if not name:
        return None
    try:
        from harness.xlib import XDisplay
    except OSError:
        return None
    answer = []

    def open_it():
        # Xlib prints its own words for some refusals; the one line said here replaces them.
        saved, quiet = os.dup(2), os.open(os.devnull, os.O_WRONLY)
        os.dup2(quiet, 2)
        try:
            XDisplay(name).close()
            answer.append(None)
        except RuntimeError:
            answer.append(f"cannot open the display {name} that $DISPLAY names")
        finally:
            os.dup2(saved, 2)
            os.close(saved)
            os.close(quiet)

    opener = threading.Thread(target=open_it, daemon=True)
    opener.start()
    opener.join(timeout)
    problem = answer[0] if answer else f"the display {name} that $DISPLAY names does not answer"
    return problem and f"{problem}; to run headless instead: env -u DISPLAY {command}"


def say(text):
    print(f"run: {text}", flush=True)


def desktop_picture(width, height, folder):
    """The built-in desktop picture at the display's size, made as the page makes its own
    (tools/desktop-picture.py); the test pattern without ImageMagick."""
    ppm = os.path.join(folder, "desktop.ppm")
    try:
        subprocess.run([sys.executable, DESKTOP_SCRIPT, ppm, str(width), str(height)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        return Frame.load(ppm)
    except (OSError, subprocess.SubprocessError, ValueError):
        return None


def damage(frame, desktop, step=61, tolerance=40):
    """Share of a sparse grid of pixels that visibly differ from the desktop (red, green and
    blue together off by more than tolerance): cheap enough for every frame, and blind to the
    faint smears that a photograph's smooth sky hides."""
    seen = 0
    changed = 0
    for a, b in zip(frame.pixels[::step], desktop.pixels[::step]):
        seen += 1
        if a != b and (abs((a >> 16) - (b >> 16)) + abs((a >> 8 & 255) - (b >> 8 & 255))
                       + abs((a & 255) - (b & 255))) > tolerance:
            changed += 1
    return changed / seen


class StormRecording:
    """Frames of the storm on disk: the first few, and a window around the first sweep (the
    damage falling back towards the clean desktop) once one shows. Frames that can no longer
    end up in the GIF are deleted as the recording goes."""

    def __init__(self, folder, desktop, gif_frames):
        self.folder = folder
        self.desktop = desktop
        self.gif_frames = max(2, gif_frames)
        self.before = max(1, self.gif_frames * 2 // 3)  # frames before the sweep shows
        self.entries = []  # (seconds, path or None once deleted, damage)
        self.peak = 0.0
        self.storm = None
        self.sweep_index = None
        self.sweep = None  # (distance of its damage from half the peak, Frame)
        self.falling = True

    @property
    def count(self):
        return len(self.entries)

    @property
    def sweep_seen(self):
        return self.sweep_index is not None

    @property
    def done(self):
        return self.sweep_seen and self.count >= self._window()[1]

    def add(self, t, frame):
        path = os.path.join(self.folder, f"frame{self.count:05d}.ppm")
        frame.save(path)
        d = damage(frame, self.desktop)
        self.entries.append((t, path, d))
        if not self.sweep_seen:
            if d > self.peak:
                self.peak, self.storm = d, frame
            elif self.peak > 0.2 and d < self.peak / 2:
                self.sweep_index = self.count - 1
                before = self.entries[-2]  # the last frame above half, if closer to it
                if before[1] is not None and abs(before[2] - self.peak / 2) < self.peak / 2 - d:
                    self.sweep = (abs(before[2] - self.peak / 2), Frame.load(before[1]))
        if self.sweep_seen:
            # Half-way through: among the frames of the falling damage, the nearest to half.
            previous = self.entries[-2][2] if self.count > 1 else d
            self.falling = self.falling and d <= previous
            closeness = abs(d - self.peak / 2)
            if self.falling and (self.sweep is None or closeness < self.sweep[0]):
                self.sweep = (closeness, frame)
        else:
            old = self.count - 1 - self.before
            if old >= self.gif_frames:
                t_old, path_old, d_old = self.entries[old]
                os.remove(path_old)
                self.entries[old] = (t_old, None, d_old)

    def _window(self):
        if not self.sweep_seen:
            return 0, self.gif_frames
        start = max(0, self.sweep_index - self.before)
        return start, start + self.gif_frames

    def gif_entries(self):
        start, end = self._window()
        return [e for e in self.entries[start:end] if e[1] is not None]


def make_gif(entries, path, scale, frame_ms):
    if len(entries) < 2:
        return False
    times = [t for t, _, _ in entries]
    delays = [max(2, round((b - a) * 100)) for a, b in zip(times, times[1:])]
    delays.append(max(2, round(frame_ms / 10)))
    command = ["convert", "-loop", "0"]
    for (_, frame, _), delay in zip(entries, delays):
        command += ["-delay", str(delay), frame]
    command += ["-resize", f"{scale}%", "-layers", "Optimize", path]
    try:
        subprocess.run(command, check=True, timeout=600, stdout=subprocess.DEVNULL)
        return True
    except (OSError, subprocess.SubprocessError) as e:
        say(f"no GIF ({e})")
        return False
