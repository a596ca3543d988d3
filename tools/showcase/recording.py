"""What the showcases share: their command line and the choice between the user's display and
a private one, their messages, the desktop picture they start from, and the recording of a storm
into a picture and a GIF."""

import argparse
import collections
import operator
import os
import shlex
import subprocess
import sys
import tempfile
import threading
import time

from harness import REPO_ROOT
from harness.frames import Frame
from harness.reaper import interruptible
from harness.wineprefix import CacheError

DESKTOP_SCRIPT = os.path.join(REPO_ROOT, "tools", "desktop-picture.py")
TIMING = """The frame timing is set by options or environment variables (defaults in brackets):
    --frame-ms      ORVANE_RUN_FRAME_MS      time between sampled frames [40]
    --seconds       ORVANE_RUN_SECONDS       longest time to watch the storm's first cycle [15]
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
    interruptible()
    display = os.environ.get("DISPLAY")
    problem = missing(args) or display_problem(display, shlex.join(["python3", *sys.argv]))
    if problem:
        say(problem)
        return 1
    try:
        result = on_display(args) if display else headless(args)
    except CacheError as e:  # the user's cache cannot be written: where, and how to move it
        say(str(e))
        return 1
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


def temporary_folder(prefix):
    """A temporary folder that goes with the showcase, even one cut short by Ctrl-C."""
    folder = tempfile.mkdtemp(prefix=prefix)
    interruptible().tell("dir", folder)
    return folder


def display_note(name, command, timeout=10):
    """One line when the X display of this name shows one colour only (nothing on it): the
    saver and orvane storm what the screen shows, so their storm would show nothing; None
    otherwise, or when it cannot be asked."""
    if not name:
        return None
    try:
        from harness.xlib import XDisplay
    except OSError:
        return None
    colours = []

    def look():
        try:
            x = XDisplay(name)
            try:
                colours.append(len(set(x.grab().pixels[::97])))
            finally:
                x.close()
        except (RuntimeError, OSError):
            pass

    looker = threading.Thread(target=look, daemon=True)
    looker.start()
    looker.join(timeout)
    if not colours or colours[0] > 1:
        return None
    return (f"the screen of {name} shows one colour only: the saver and orvane storm what the "
            f"screen shows, so their storm will show nothing there (put windows or a picture on "
            f"it, or run headless: env -u DISPLAY {command})")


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


def sweep_rows(desktop, count=16):
    """Rows of the desktop to look for a sweep in: count of them spread over its height,
    leaving out rows of few colours, which would look alike at any shift."""
    w, h = desktop.width, desktop.height
    spread = [round((i + 0.5) * h / count) for i in range(count)]
    return [y for y in spread if len(set(desktop.pixels[y * w:(y + 1) * w])) >= w // 16]


def sweep_band(frame, desktop, rows):
    """How far a sweep has brought the clean picture in: the width of the band at the left or
    the right edge of the frame that shows the desktop from its other edge, as the sweep draws
    it (the picture's left part entering at the right, or its right part at the left), pixel
    for pixel in at least a quarter of the band; 0 when no edge shows one. The storm's blocks
    move only a few pixels, so no scatter frame shows such a band; the sweep's may be covered
    in part by the storm's last block, or by what a frame caught before the screen was
    brought up to date (Wine's)."""
    if len(rows) < 4:
        return 0
    w = frame.width
    f, d = frame.pixels, desktop.pixels
    probe = 4  # pixels of the picture looked for in a row of the frame
    # The band's first pixels may be under the storm's last block: the picture is looked for
    # also a little way into the band, from its edge.
    insets = (0, 24, 72, 168)
    candidates = collections.Counter()
    for y in rows:
        start = y * w
        row = f[start:start + w].tobytes()
        found = set()
        for k in insets:
            if k + probe >= w:
                continue
            for edge, sign in ((d[start + k:start + k + probe], 1),
                               (d[start + w - probe - k:start + w - k], -1)):
                needle = edge.tobytes()
                at = row.find(needle)
                while at >= 0:
                    x = at // 4
                    # In place (at k, or at w - probe - k) it is no band.
                    if at % 4 == 0 and x != (k if sign > 0 else w - probe - k):
                        found.add(w - (x - k) if sign > 0 else -(x + probe + k))
                    at = row.find(needle, at + 1)
        candidates.update(found)

    def share(width, moved=True):
        """Of the band's pixels, those that show the desktop's other edge (moved) or the
        desktop in its own place."""
        same = 0
        for y in rows:
            start = y * w
            band = slice(start + w - width, start + w) if width > 0 else slice(start, start - width)
            if not moved:
                picture = d[band]
            elif width > 0:  # the picture's left part entering at the right edge
                picture = d[start:start + width]
            else:
                picture = d[start + w + width:start + w]
            same += sum(map(operator.eq, f[band], picture))
        return same / (abs(width) * len(rows))

    # Moved by a few pixels, a photograph's smooth parts match themselves: a band must match
    # the moved picture far better than the picture in its place, as the clean desktop does.
    # A band's edge shows in more than one row; the storm's smears match here and there.
    bands = [c for c, seen in candidates.items()
             if seen > 1 and 0 < abs(c) < w and share(c) >= max(0.25, 2 * share(c, moved=False))]
    return abs(max(bands, key=share)) if bands else 0


class _Thinned:
    """Every stride-th of the frames offered, saved; whenever more than budget are kept, every
    second one is deleted and the stride doubles: frames spread evenly over the whole time,
    budget / 2 to budget of them."""

    def __init__(self, budget):
        self.budget = max(1, budget)
        self.stride = 1
        self.offered = 0
        self.kept = []  # (offer number, entry)

    def offer(self, save):
        """save() writes the frame and returns its entry; called only for a frame kept."""
        number = self.offered
        self.offered += 1
        if number % self.stride:
            return
        self.kept.append((number, save()))
        if len(self.kept) > self.budget:
            self.stride *= 2
            for n, entry in self.kept:
                if n % self.stride:
                    os.remove(entry[1])
            self.kept = [(n, e) for n, e in self.kept if n % self.stride == 0]

    @property
    def entries(self):
        return [e for _, e in self.kept]


class StormRecording:
    """One cycle of the storm, frame by frame: from the clean desktop before it began, through
    the scatter and the sweep, to the clean picture the sweep leaves. It chooses the storm's
    start (the first frame that differs from the desktop), the storm at its fullest, the
    scatter's last frame before the sweep (a sweep's frames are told by the band of the clean
    picture they show, so none can be chosen; the damage alone levels off long before, and
    rises again as the clean picture slides in), and the sweep half-way: a frame whose band
    is a third to two thirds of the screen's width, nearest half. A sweep quicker than a few
    frames may show no such band: the cycles after the first are looked at for one, until one
    shows it (done). It keeps the GIF's frames of the first cycle on disk, thinned as it goes:
    the first, the scatter's and the sweep's spread evenly, the last."""

    START, SCATTER, SWEEP, OVER = "start", "scatter", "sweep", "over"
    CLEAN = 0.01  # damage of the clean picture the sweep leaves

    def __init__(self, folder, desktop, gif_frames, halfway_wanted=True):
        """halfway_wanted False: done once the first cycle is over."""
        self.folder = folder
        self.halfway_wanted = halfway_wanted
        self.desktop = desktop
        self.rows = sweep_rows(desktop)
        gif_frames = max(4, gif_frames)
        self.phase = self.START
        self.count = 0
        self.seconds = 0.0
        self.peak = 0.0  # the most damage seen in the scatter
        self.storm = None  # the scatter's latest Frame
        self.storm_damage = 0.0
        self.start = None  # the first Frame that differs from the desktop
        self.sweep = None  # (distance of its band from half the width, Frame)
        self.sweep_seen = False  # the first sweep began, or its clean picture showed
        self.sweep_frames = 0  # frames that showed the sweep's band
        self.first = None
        self.last = None
        self._scatter = _Thinned((gif_frames - 2) * 2 // 3)
        self._sweep = _Thinned(gif_frames - 2 - self._scatter.budget)

    @property
    def cycle_over(self):
        """The first cycle is over: the clean picture after its sweep has shown."""
        return self.phase == self.OVER

    @property
    def halfway(self):
        """The sweep half-way (a Frame), once a frame has shown it."""
        if self.sweep is None or self.sweep[0] > self.desktop.width / 6:
            return None
        return self.sweep[1]

    @property
    def done(self):
        return self.cycle_over and (self.halfway is not None or not self.halfway_wanted)

    @property
    def eager(self):
        """Whether frames should come as fast as they can: before the storm's start, and while
        only the sweep half-way is wanted."""
        return self.phase == self.START or (self.cycle_over and not self.done)

    def _sweep_frame(self, frame, band):
        self.sweep_frames += 1
        self.sweep_seen = True
        closeness = abs(band - frame.width / 2)
        if self.sweep is None or closeness < self.sweep[0]:
            self.sweep = (closeness, frame)

    def add(self, t, frame):
        """The frame grabbed t seconds after the first."""
        if self.done:
            return
        self.count += 1
        self.seconds = t
        if self.cycle_over:  # the GIF is made: only the sweep half-way is wanted
            band = sweep_band(frame, self.desktop, self.rows)
            if band:
                self._sweep_frame(frame, band)
            return
        save = lambda: self._save(t, frame)
        if self.phase == self.START:
            if self.first is None:
                self.first = save()  # the clean desktop
                return
            if frame.pixels == self.desktop.pixels:
                return  # the storm has not begun
            self.phase = self.SCATTER
            self.start = frame
        d = damage(frame, self.desktop)
        band = sweep_band(frame, self.desktop, self.rows)
        if band:
            self.phase = self.SWEEP
            self._sweep_frame(frame, band)
            self._sweep.offer(save)
        elif self.phase == self.SCATTER and not (self.peak > 0.2 and d < self.peak / 2):
            self.peak = max(self.peak, d)
            self.storm, self.storm_damage = frame, d
            self._scatter.offer(save)
        elif d <= self.CLEAN:  # the clean picture: the cycle is over
            self.sweep_seen = True
            self.last = save()
            self.phase = self.OVER
        else:
            # After the scatter: a sweep's frame with its band covered, or the next storm
            # begun when the clean picture lasted less than a frame; on to the next clean one.
            self.phase = self.SWEEP
            self.sweep_seen = True
            self._sweep.offer(save)

    def _save(self, t, frame):
        path = os.path.join(self.folder, f"frame{self.count:05d}.ppm")
        frame.save(path)
        return (t, path)

    def gif_entries(self):
        """(seconds, path) of the GIF's frames, in order."""
        entries = [self.first, *self._scatter.entries, *self._sweep.entries, self.last]
        return [e for e in entries if e is not None]


def watch(recording, grab, since, seconds, frame_ms, running):
    """Adds a grab() to the recording every frame_ms (as fast as they come where the recording
    is eager), each at its time after since (a time.monotonic()), until the recording is done,
    seconds have passed or running() is false."""
    start = time.monotonic()
    while not recording.done and running():
        grabbed = time.monotonic()
        if grabbed - start > seconds:
            break
        recording.add(grabbed - since, grab())
        if not recording.eager:
            time.sleep(max(0.0, frame_ms / 1000 - (time.monotonic() - grabbed)))


def say_watching(args):
    say(f"watching the storm's first cycle (at most {args.seconds:g} s), a frame every "
        f"{args.frame_ms} ms, as fast as they come for its start and a sweep half-way")


def say_recorded(recording, args):
    sweep = (f"the sweep in {recording.sweep_frames} of them" if recording.sweep_frames
             else "the sweep quicker than a frame" if recording.sweep_seen else "no sweep seen")
    says = (f"{recording.count} frames in {recording.seconds:.1f} s: the storm at its fullest "
            f"{recording.storm_damage:.0%} changed, {sweep}")
    if not recording.cycle_over:
        say(says + f"; the cycle did not end within {args.seconds:g} s (ORVANE_RUN_SECONDS): "
            "the GIF ends before the clean picture is back")
    elif recording.halfway is None and recording.halfway_wanted:
        say(says + f"; no frame caught the sweep half-way within {args.seconds:g} s "
            "(ORVANE_RUN_SECONDS)")
    elif recording.halfway_wanted:
        say(says + ", the sweep half-way, the clean picture back")
    else:
        say(says + ", the clean picture back")


def make_gif(entries, path, scale, frame_ms):
    """The GIF of (seconds, path) entries, each frame shown until the next one's time (at most
    a second: the desktop before the program's start), the last for frame_ms."""
    if len(entries) < 2:
        return False
    times = [t for t, _ in entries]
    delays = [min(100, max(2, round((b - a) * 100))) for a, b in zip(times, times[1:])]
    delays.append(max(2, round(frame_ms / 10)))
    command = ["convert", "-loop", "0"]
    for (_, frame), delay in zip(entries, delays):
        command += ["-delay", str(delay), frame]
    command += ["-resize", f"{scale}%", "-layers", "Optimize", path]
    try:
        subprocess.run(command, check=True, timeout=600, stdout=subprocess.DEVNULL)
        return True
    except (OSError, subprocess.SubprocessError) as e:
        say(f"no GIF ({e})")
        return False
