#!/usr/bin/env python3
"""Shows Orvane.scr's modes (`make run` calls this through tools/run.sh).

With $DISPLAY set, the saver and then its about box (the settings dialog) run on that display
in a fresh Wine prefix; the terminal says as each opens how it ends: a key or a click for the
saver, the about box's Exit button. Without a display, both run on a private Xvfb over a known
desktop picture, and pictures land in --out:

    desktop.png        the desktop the saver starts from
    saver-start.png    the saver just after it appeared
    saver-storm.png    the most damaged picture of the storm that was caught
    saver-sweep.png    the first sweep half-way, or the clean picture it leaves when it
                       was quicker than a frame
    storm.gif          the storm (centred on the first sweep when there is one)
    settings.png       the settings dialog
"""

import os
import shutil
import sys
import tempfile
import time

from recording import REPO_ROOT, StormRecording, desktop_picture, make_gif, say, showcase

from e2e.session import Session

SAVER = "Orvane_main"
DIALOG = "Orvane(Screen Saver)"


# --- on the user's display ------------------------------------------------------------------


def run_on_display(args):
    display = os.environ["DISPLAY"]
    say(f"making a fresh Wine prefix for display {display} (takes a while the first time)")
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
    frames_dir = tempfile.mkdtemp(prefix="orvane-run-frames.")
    written = []
    stormed = shown = False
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
                    stormed = True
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
