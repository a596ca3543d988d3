#!/usr/bin/env python3
"""Shows Orvane.scr's modes (`make run` calls this through tools/run.sh).

With $DISPLAY set, the saver and then its about box (the settings dialog) run on that display
in a Wine prefix of its own, a copy of the one kept in the user's cache (made the first time,
about 30 s; tests/harness/wineprefix.py); the terminal says as each opens how it ends: a key or a click for the
saver, the about box's Exit button. Without a display, both run on a private Xvfb over a known
desktop picture, and pictures land in --out:

    desktop.png        the desktop the saver starts from
    saver-start.png    the storm's start: the first frame that differs from the desktop
    saver-storm.png    the storm at its fullest: the last frame before the first sweep
    saver-sweep.png    a sweep half-way: its band a third to two thirds of the screen (the
                       cycles after the first are watched for one when the first sweep was
                       quicker than the frames; none within --seconds fails the showcase)
    storm.gif          the first cycle: the clean desktop, the storm, the sweep, the clean
                       picture it leaves
    settings.png       the about box
"""

import os
import shutil
import sys
import time

from recording import (REPO_ROOT, StormRecording, desktop_picture, make_gif, say, say_recorded,
                       say_watching, showcase, temporary_folder, watch)

from e2e.session import Session

SAVER = "Orvane_main"
DIALOG = "Orvane(Screen Saver)"


# --- on the user's display ------------------------------------------------------------------


def run_on_display(args):
    display = os.environ["DISPLAY"]
    say(f"copying the kept Wine prefix for display {display} (making it takes about 30 s the "
        f"first time)")
    with Session(scr=args.scr, display=display, log=say) as s:
        say("now the saver, full screen: a key or a click ends it")
        saver = s.start("/s")
        say(f"the saver ended with exit code {saver.wait(None)}")
        say("now its about box: its Exit button closes it")
        dialog = s.start("/c")
        say(f"the about box ended with exit code {dialog.wait(None)}")


# --- on a private display ---------------------------------------------------------------------


def run_headless(args):
    os.makedirs(args.out, exist_ok=True)
    frames_dir = temporary_folder("orvane-run-frames.")
    written = []
    stormed = shown = False
    try:
        say("starting a private display and Wine prefix")
        with Session(scr=args.scr, log=say, picture_dir=args.out) as s:
            picture = desktop_picture(s.x.width, s.x.height, frames_dir)
            desktop = s.set_desktop(picture)
            written.append(s.save_picture("desktop.png", desktop))
            stormed = record_storm(s, desktop, frames_dir, args, written)
            dialog = s.start("/c")
            window = s.find_window(DIALOG, timeout=30)
            if window is None:
                say(f"no dialog window came (windows: {s.titles()})")
            else:
                time.sleep(1.5)  # the opening zoom and the first frames of the demo
                written.append(s.save_picture("settings.png"))
                shown = True
                s.close_window(window)
            say(f"dialog ended with exit code {wait_or_kill(dialog)}")
            left = s.wait_no_orvane(10)
            if left:
                say(f"Orvane.scr still running ({left}); ending it with the prefix")
    finally:
        shutil.rmtree(frames_dir, ignore_errors=True)
    for path in written:
        say(f"wrote {os.path.relpath(path, REPO_ROOT)}")
    return stormed and shown


def record_storm(s, desktop, frames_dir, args, written):
    """The saver's first cycle from the clean desktop on, into the pictures; whether the storm
    was caught."""
    recording = StormRecording(frames_dir, desktop, args.gif_frames)
    started = time.monotonic()
    recording.add(0.0, s.grab())
    saver = s.start("/s")
    stormed = False
    if s.find_window(SAVER, timeout=30) is None:
        say(f"no saver window came (windows: {s.titles()})")
    else:
        say_watching(args)
        watch(recording, s.grab, started, args.seconds, args.frame_ms, lambda: saver.is_running)
        say_recorded(recording, args)
        if recording.start is not None:
            written.append(s.save_picture("saver-start.png", recording.start))
        if recording.storm is not None:
            written.append(s.save_picture("saver-storm.png", recording.storm))
        if recording.halfway is not None:
            written.append(s.save_picture("saver-sweep.png", recording.halfway))
        # Each picture what its name says, or the showcase failed.
        stormed = None not in (recording.start, recording.storm, recording.halfway)
        gif = os.path.join(args.out, "storm.gif")
        if make_gif(recording.gif_entries(), gif, args.gif_scale, args.frame_ms):
            written.append(gif)
        s.key("space")
    say(f"saver ended with exit code {wait_or_kill(saver)}")
    return stormed


def wait_or_kill(process, timeout=20):
    try:
        return process.wait(timeout)
    except TimeoutError:
        process.kill()
        return "none (still running, killed)"


def missing(args):
    return None if os.path.isfile(args.scr) else f"no {args.scr}: build it first"


if __name__ == "__main__":
    sys.exit(showcase(__doc__, "--scr", "the Orvane.scr to show", missing, run_on_display,
                      run_headless))
