#!/usr/bin/env python3
"""Shows orvane (`make run` calls this through tools/run.sh, after the Windows saver).

With $DISPLAY set, orvane runs on that display in a window of its own: a key or a click ends
it. Without a display, it runs on a private Xvfb over the dialog's photograph as the desktop,
and the storm lands in --out beside the Windows pictures:

    linux-storm.png    the storm at its fullest: the last frame before the first sweep
    linux-storm.gif    the first cycle: the clean desktop, the storm, the sweep, the clean
                       picture it leaves

It exits with 1 when no picture of the storm could be written.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

from recording import (REPO_ROOT, StormRecording, desktop_picture, make_gif, say, say_recorded,
                       say_watching, showcase, temporary_folder, watch)

from hack.orvane import GETIMAGE_DIR, PLAIN_PATH, Orvane
from harness.display import PrivateDisplay
from harness.waiting import wait_for


def run_on_display(args):
    say("now orvane, the storm on Linux, in a window of its own: a key or a click ends it")
    code = subprocess.run([args.orvane, "--window"],
                          env=dict(os.environ, PATH=f"{GETIMAGE_DIR}:{os.environ['PATH']}")).returncode
    say(f"orvane ended with exit code {code}")


def run_headless(args):
    os.makedirs(args.out, exist_ok=True)
    frames_dir = temporary_folder("orvane-run-frames.")
    written = []
    display = PrivateDisplay("1024x768x24")
    try:
        desktop = desktop_picture(display.x.width, display.x.height, frames_dir)
        if desktop is not None:
            display.x.set_root_picture(desktop)
        else:
            desktop = display.desktop
        recording = StormRecording(frames_dir, desktop, args.gif_frames, halfway_wanted=False)
        started = time.monotonic()
        recording.add(0.0, display.grab())
        process = Orvane(args.orvane, ["--window"], display.env,
                         path=f"{GETIMAGE_DIR}:{PLAIN_PATH}")
        # Started by hand in a window of its own, it takes the desktop: the storm has begun
        # once the screen shows something else.
        if not wait_for(lambda: display.grab().pixels != desktop.pixels, 30):
            say("orvane did not start its storm")
        else:
            say_watching(args)
            watch(recording, display.grab, started, args.seconds, args.frame_ms,
                  lambda: process.is_running)
            say_recorded(recording, args)
            if recording.storm is not None:
                written.append(recording.storm.save(os.path.join(args.out, "linux-storm.png")))
            gif = os.path.join(args.out, "linux-storm.gif")
            if make_gif(recording.gif_entries(), gif, args.gif_scale, args.frame_ms):
                written.append(gif)
        # Ended by the signal, as XScreenSaver's hacks end.
        code, _ = process.terminate()
        say("orvane ended by SIGTERM" if code == -signal.SIGTERM else
            f"orvane ended with exit code {code} on SIGTERM")
    finally:
        display.close()
        shutil.rmtree(frames_dir, ignore_errors=True)
    for path in written:
        say(f"wrote {os.path.relpath(path, REPO_ROOT)}")
    # Without the storm's pictures, or with a storm that did not end cleanly, the showcase failed.
    return bool(written) and code == -signal.SIGTERM


def missing(args):
    if os.access(args.orvane, os.X_OK):
        return None
    return f"no {args.orvane}: build the native preset first"


if __name__ == "__main__":
    sys.exit(showcase(__doc__, "--orvane", "the orvane program to show", missing,
                      run_on_display, run_headless))
