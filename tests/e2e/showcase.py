#!/usr/bin/env python3
"""Shows Orvane.scr's modes (`make run` calls this through tools/run.sh).

With $DISPLAY set, the saver and then the settings dialog run on that display in a fresh Wine
prefix; the user ends each (a key or a click for the saver, the dialog's own close). Without a
display, both run on a private Xvfb over a known desktop picture, and pictures land in --out:

    desktop.png        the desktop the saver starts from
    saver-start.png    the saver just after it appeared
    saver-storm.png    the most damaged picture of the storm that was caught
    saver-sweep.png    the first sweep half-way, or the clean picture it leaves when it
                       was quicker than a frame
    storm.gif          the storm (centred on the first sweep when there is one)
    settings.png       the settings dialog

The frame timing is set by options or environment variables (defaults in brackets):
    --frame-ms      ORVANE_RUN_FRAME_MS      time between sampled frames [40]
    --seconds       ORVANE_RUN_SECONDS       longest time to watch the storm [15]
    --gif-frames    ORVANE_RUN_GIF_FRAMES    frames in storm.gif [60]
    --gif-scale     ORVANE_RUN_GIF_SCALE     size of storm.gif, percent [50]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from harness import Frame, Session  # noqa: E402
from harness.orvane_e2e import REPO_ROOT  # noqa: E402

SAVER = "Orvane_main"
DIALOG = "Orvane(Screen Saver)"
PHOTO = os.path.join(REPO_ROOT, "src", "resources", "art", "photo.jpg")


def option(name, default):
    return type(default)(os.environ.get(name, default))


def parse_args():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--scr", required=True)
    p.add_argument("--out", default=os.path.join(REPO_ROOT, "out"))
    p.add_argument("--frame-ms", type=int, default=option("ORVANE_RUN_FRAME_MS", 40))
    p.add_argument("--seconds", type=float, default=option("ORVANE_RUN_SECONDS", 15.0))
    p.add_argument("--gif-frames", type=int, default=option("ORVANE_RUN_GIF_FRAMES", 60))
    p.add_argument("--gif-scale", type=int, default=option("ORVANE_RUN_GIF_SCALE", 50))
    return p.parse_args()


def say(text):
    print(f"run: {text}", flush=True)


# --- on the user's display ------------------------------------------------------------------


def run_on_display(args, display):
    say(f"making a fresh Wine prefix for display {display} (takes a while the first time)")
    with Session(scr=args.scr, display=display, log=say) as s:
        say("the saver runs now: press a key or click to end it")
        saver = s.start("/s")
        say(f"saver ended with exit code {saver.wait(None)}")
        say("the settings dialog opens now: close it to finish")
        dialog = s.start("/c")
        say(f"dialog ended with exit code {dialog.wait(None)}")


# --- on a private display ---------------------------------------------------------------------


def desktop_picture(width, height, folder):
    """The dialog's photograph stretched over the desktop; the test pattern without ImageMagick."""
    ppm = os.path.join(folder, "desktop.ppm")
    try:
        subprocess.run(["convert", PHOTO, "-resize", f"{width}x{height}^", "-gravity", "center",
                        "-extent", f"{width}x{height}", f"ppm:{ppm}"], check=True,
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


def run_headless(args):
    os.makedirs(args.out, exist_ok=True)
    frames_dir = tempfile.mkdtemp(prefix="orvane-run-frames.")
    written = []
    try:
        say("starting a private display and Wine prefix")
        with Session(scr=args.scr, log=say, picture_dir=args.out) as s:
            picture = desktop_picture(s.x.width, s.x.height, frames_dir)
            desktop = s.set_desktop(picture)
            written.append(s.save_picture("desktop.png", desktop))

            saver = s.start("/s")
            if s.find_window(SAVER, timeout=30) is None:
                say(f"no saver window came (windows: {s.titles()})")
            else:
                time.sleep(0.2)
                written.append(s.save_picture("saver-start.png"))
                recording = StormRecording(frames_dir, desktop, args.gif_frames)
                say(f"watching the storm for up to {args.seconds:g} s, a frame every "
                    f"{args.frame_ms} ms")
                for t, frame in s.frames(args.seconds, args.frame_ms / 1000):
                    recording.add(t, frame)
                    if recording.done or not saver.is_running:
                        break
                say(f"{recording.count} frames, most damage {recording.peak:.0%}, "
                    f"sweep {'seen' if recording.sweep_seen else 'not seen'}")
                if recording.storm is not None:
                    written.append(s.save_picture("saver-storm.png", recording.storm))
                if recording.sweep is not None:
                    written.append(s.save_picture("saver-sweep.png", recording.sweep[1]))
                gif = os.path.join(args.out, "storm.gif")
                if make_gif(recording.gif_entries(), gif, args.gif_scale, args.frame_ms):
                    written.append(gif)
                s.key("space")
            say(f"saver ended with exit code {wait_or_kill(saver)}")

            dialog = s.start("/c")
            window = s.find_window(DIALOG, timeout=30)
            if window is None:
                say(f"no dialog window came (windows: {s.titles()})")
            else:
                time.sleep(1.5)  # the opening zoom and the first frames of the demo
                written.append(s.save_picture("settings.png"))
                s.close_window(window)
            say(f"dialog ended with exit code {wait_or_kill(dialog)}")
            left = s.wait_no_orvane(10)
            if left:
                say(f"Orvane.scr still running ({left}); ending it with the prefix")
    finally:
        shutil.rmtree(frames_dir, ignore_errors=True)
    for path in written:
        say(f"wrote {os.path.relpath(path, REPO_ROOT)}")


def wait_or_kill(process, timeout=20):
    try:
        return process.wait(timeout)
    except TimeoutError:
        process.kill()
        return "none (still running, killed)"


def main():
    args = parse_args()
    if not os.path.isfile(args.scr):
        say(f"no {args.scr}: build it first")
        return 1
    display = os.environ.get("DISPLAY")
    if display:
        run_on_display(args, display)
    else:
        run_headless(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
