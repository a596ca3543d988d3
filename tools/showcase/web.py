#!/usr/bin/env python3
"""Shows the web page (`make run` calls this through tools/run.sh, after orvane).

The page is installed from its build folder into a temporary folder (`cmake --install`), which
alone is served, as a visitor's server would have it. With $DISPLAY set, it is served on
127.0.0.1 and its address printed: open it in a browser there; Enter or Ctrl-C stops the
serving. Without a display, headless Chromium storms the page's built-in desktop picture and
the storm lands in --out beside the other pictures:

    web-storm.png      the page well into its first storm
"""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import threading

from recording import REPO_ROOT, say, showcase, temporary_folder

from harness.browser import Browser
from harness.server import PageServer

# Into the first storm, before its sweep (a cycle is about 190 frames at 60 a second).
STORM_FRAMES = 150


@contextlib.contextmanager
def installed(build):
    """The page installed from its build folder into a folder of its own, for as long as it is
    served."""
    folder = temporary_folder("orvane-web-site.")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", folder], check=True,
                       stdout=subprocess.DEVNULL)
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run_on_display(args):
    with installed(args.page) as folder:
        serve(folder)


def serve(folder):
    server = PageServer(folder)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    try:
        if sys.stdin.isatty():
            say(f"now the web page, served at {server.root}: open it in a browser; Enter or "
                "Ctrl-C stops serving it")
            threading.Thread(target=lambda: (sys.stdin.readline(), stop.set()),
                             daemon=True).start()
        else:
            say(f"now the web page, served at {server.root}: open it in a browser; Ctrl-C "
                "stops serving it")
        stop.wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.close()
    say("the web page is no longer served")


def run_headless(args):
    with installed(args.page) as folder:
        return storm_headless(folder, args)


def storm_headless(folder, args):
    os.makedirs(args.out, exist_ok=True)
    server = PageServer(folder)
    browser = Browser()
    try:
        browser.open(server.root + "index.html?picture=desktop.jpg")
        done = browser.js_async(
            "const [frames, seconds, done] = arguments, end = performance.now() + 1000 * seconds;"
            "(function wait() {"
            "  __probe.count >= frames || performance.now() > end ? done(__probe.count)"
            "                                                      : setTimeout(wait, 20);"
            "})()", STORM_FRAMES, args.seconds)
        say(f"the web page drew {done} frames of its storm")
        path = os.path.join(args.out, "web-storm.png")
        with open(path, "wb") as f:
            f.write(browser.screenshot_png())
        say(f"wrote {os.path.relpath(path, REPO_ROOT)}")
        return bool(done)  # a start screen alone is no showcase
    finally:
        browser.close()
        server.close()


def missing(args):
    if os.path.isfile(os.path.join(args.page, "storm.wasm")):
        return None
    return f"no page built in {args.page}: build the web preset first"


if __name__ == "__main__":
    sys.exit(showcase(__doc__, "--page", "the page's build folder", missing, run_on_display,
                      run_headless))
