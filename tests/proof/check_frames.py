"""The same storm from every front end: one picture, one seed, and the frame after a given number
of passes is the same, pixel for pixel, whether the saver copies with GDI, orvane on the X
server or the page in WebAssembly memory, and the same as the storm worked out by hand
(storm_model.py) makes it.

    check_frames.py hack --writer PROGRAM --out FOLDER [--batch PASSES]
        orvane's frames (tests/proof/hack_frames.cpp) on a private Xvfb; with --batch, in
        frames of that many scatter passes, each checkpoint moved to the first frame's end
        at or after it (not kept for compare)
    check_frames.py saver --writer PROGRAM --out FOLDER
        the saver's (tests/proof/saver_frames.cpp) under Wine, on a private display and prefix
    check_frames.py page --site FOLDER [--browser firefox|webkit] --out FOLDER
                         [--frames-per-second N]
        the page's, its module driven in the page in headless Chromium or Firefox or in WebKitGTK,
        at 60 animation frames a second or N (each frame's passes at orvane's pace: at 12, 800
        of the scatter, 4 of the sweep; the frames after the first frame's end at or after each
        checkpoint, not kept for compare)
    check_frames.py compare FOLDER...
        the frames those runs left (each FOLDER an --out), with each other and with the model

The front ends are those of src/front_ends.toml, each made as its proof there says: a writer
on a private Xvfb (xvfb), under Wine (wine) or on its own (plain), or the page (browser).

Each run holds its front end's frames to the model's frames of the same picture, seed and
passes, made here at the time of the run: every front end that passes is held to the same
frames, so all of them draw the same storm. compare shows it directly from the frames the
runs left. A frame that differs is saved beside its model frame, with where they differ.
"""

import argparse
import base64
import functools
import os
import shutil
import subprocess
import sys
import tempfile
from array import array

from e2e.session import Session
from harness import wineprefix
from harness.browsers import open_browser
from harness.front_ends import front_ends
from harness import page_storm
from harness.frames import Frame
from harness.server import PageServer
from harness.waiting import wait_for
from harness.xvfb import Xvfb
from proof import storm_model

# A small picture in which each pixel has its own colour (red the column, green the row), so
# that a pixel or a row or a column copied from one place too far shows. Its width is no
# multiple of the sweep's step: the sweep's last copy leaves a strip short of the edge, which
# only the clean picture at its end fills.
WIDTH, HEIGHT = 203, 150

# The times of day the storm starts at, which seed it: one whose wind blows right first (the
# clean picture sweeps in from the right edge, its left part at SweepX), one whose wind blows
# left (all of it, SweepX left of its place, partly off the screen).
STARTS = {
    "wind-right": (12, 34, 56, 789),
    "wind-left": (1, 12, 1, 500),
}

# Passes after which a frame is compared. On 203 x 150 every block reaches past an edge of the
# screen; the first scatter phase runs 30001 passes, each later one 30000, and each sweep 41
# (SweepX 203, 198, ... 3). Each count ends a frame of the page too, at 60 frames a second: 160
# scatter passes a frame, the frame that holds the scatter's last pass ending with the sweep's
# first, then one sweep pass a frame. The checkpoints run through the first cycle, into the
# second sweep (SweepX back at the edge), across the fourth sweep's end, after which the wind
# turns, and through the fifth sweep, the first from the other edge.
SWEEP_PASSES = WIDTH // storm_model.SWEEP_STEP + 1
CYCLE = storm_model.SCATTER_PASSES + SWEEP_PASSES


def sweep_start(sweep):
    """The pass that begins that sweep (the first is 1)."""
    return storm_model.SCATTER_PASSES + 2 + (sweep - 1) * CYCLE


def sweep_end(sweep):
    return sweep_start(sweep) + SWEEP_PASSES - 1


FIRST_SWEEP = sweep_start(1)
CHECKPOINTS = {
    7 * 160: "in the scatter: blocks clipped at every edge",
    FIRST_SWEEP: "the sweep's first pass, which shows nothing of the clean picture yet",
    FIRST_SWEEP + 11: "early in the sweep: blocks taken from below the bottom edge",
    FIRST_SWEEP + 29: "late in the sweep: blocks taken from above the top edge",
    FIRST_SWEEP + 39: "the sweep's last whole strip of the clean picture",
    sweep_end(1): "the sweep's end: the clean picture",
    sweep_end(1) + 2 * 160: "the next scatter, over the clean picture",
    sweep_start(2) + 20: "the second sweep half-way: it starts again from the edge",
    sweep_end(2): "the second sweep's end",
    sweep_start(4) + 20: "the fourth sweep half-way, the wind still as it started",
    sweep_end(4): "the fourth sweep's end, after which the wind turns",
    sweep_end(4) + 2 * 160: "the scatter after the wind's turn, its drifts the other way",
    sweep_start(5) + 11: "the fifth sweep, the first from the other edge",
    sweep_start(5) + 29: "late in the fifth sweep",
    sweep_end(5): "the fifth sweep's end",
}
# The frames that show the clean picture alone.
SWEEP_ENDS = {sweep_end(n) for n in (1, 2, 4, 5)}


def ceil_div(a, b):
    return -(-a // b)


def frame_ends(batch, last):
    """The passes up to last that end one of orvane's frames at --batch batch on the picture's
    width. A frame holds batch scatter passes or its sweep's share, sweep passes being as many
    times dearer as the sweep has a third as many frames as the scatter to cross the screen
    in; a sweep's last pass ends its frame too."""
    scatter = max(1, min(batch, 1000))
    sweep = ceil_div(SWEEP_PASSES, ceil_div(ceil_div(storm_model.SCATTER_PASSES, scatter), 3))
    ends, used = [], 0
    for n in range(1, last + 1):
        into = (n - FIRST_SWEEP) % CYCLE if n >= FIRST_SWEEP else None
        sweeping = into is not None and into < SWEEP_PASSES
        used += scatter if sweeping else sweep
        if used >= scatter * sweep or (sweeping and into == SWEEP_PASSES - 1):
            ends.append(n)
            used = 0
    return ends


def checkpoints_for(batch):
    """The passes after which the frames are read: CHECKPOINTS, or at --batch batch each moved
    to the first frame's end at or after it."""
    if batch is None:
        return sorted(CHECKPOINTS)
    ends = frame_ends(batch, max(CHECKPOINTS) + 1000)
    return sorted({next(e for e in ends if e >= n) for n in CHECKPOINTS})


def described(n):
    """What the frame after n passes shows: its checkpoint's words, or those of the checkpoint
    it was moved from to its frame's end."""
    if n in CHECKPOINTS:
        return CHECKPOINTS[n]
    before = max((c for c in CHECKPOINTS if c < n), default=None)
    return f"{CHECKPOINTS[before]} (+{n - before}: its frame's end)" if before else ""


def picture():
    pixels = [(x << 16) | (y << 8) for y in range(HEIGHT) for x in range(WIDTH)]
    return Frame(WIDTH, HEIGHT, array("I", pixels))


def seed_of(start):
    return storm_model.seconds_since_midnight(*start)


def start_text(start):
    hour, minute, second, millisecond = start
    return f"{hour:02}:{minute:02}:{second:02}.{millisecond:03}"


@functools.lru_cache
def _model_frames(start, passes):
    return storm_model.frames_after(picture(), seed_of(start), passes)


def model_frames(start, passes):
    return _model_frames(start, tuple(sorted(passes)))


def check_starts():
    """The starts are what they are said to be: the model's wind for each."""
    for name, start in STARTS.items():
        if storm_model.starts_wind_right(seed_of(start)) != (name == "wind-right"):
            raise SystemExit(f"{name}: the start {start_text(start)} blows the other way")


# --- telling frames apart -------------------------------------------------------------------


def difference(seen, wanted):
    """Where two frames differ, in words; empty when they are the same."""
    if (seen.width, seen.height) != (wanted.width, wanted.height):
        return f"{seen.width}x{seen.height} instead of {wanted.width}x{wanted.height}"
    places = [(i % seen.width, i // seen.width)
              for i, (a, b) in enumerate(zip(seen.pixels, wanted.pixels)) if a != b]
    if not places:
        return ""
    xs = sorted({x for x, _ in places})
    ys = sorted({y for _, y in places})
    x, y = places[0]
    return (f"{len(places)} pixels differ, in columns {_spans(xs)} and rows {_spans(ys)}; "
            f"first at ({x}, {y}): {seen.value(x, y):06x} instead of {wanted.value(x, y):06x}")


def _spans(values):
    spans, first, last = [], values[0], values[0]
    for v in values[1:]:
        if v != last + 1:
            spans.append((first, last))
            first = v
        last = v
    spans.append((first, last))
    text = ", ".join(f"{a}" if a == b else f"{a}-{b}" for a, b in spans[:6])
    return text + (", ..." if len(spans) > 6 else "")


def held_to_model(front_end, frames, out, quiet=False):
    """Compares a front end's frames of each start ({start name: {passes: Frame}}) with the
    model's; prints each comparison (quiet: each that differs) and returns the number that
    differ."""
    failures = 0
    for name, seen in frames.items():
        wanted = model_frames(STARTS[name], seen.keys())
        for n in sorted(seen):
            what = described(n)
            differs = difference(seen[n], wanted[n])
            # A frame equal to the untouched picture would prove nothing of the copies.
            untouched = n not in SWEEP_ENDS and seen[n] == picture()
            ok = not differs and not untouched
            if not ok or not quiet:
                print(f"{front_end} {name} after {n} passes ({what}): "
                      + ("same as the model" if ok else differs or "the picture untouched"))
            if not ok:
                failures += 1
                folder = os.path.join(out, front_end, name)
                os.makedirs(folder, exist_ok=True)
                wanted[n].save(os.path.join(folder, f"{n}-model.png"))
                seen[n].save(os.path.join(folder, f"{n}-seen.png"))
    return failures


def save_frames(front_end, frames, out):
    for name, seen in frames.items():
        folder = os.path.join(out, front_end, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for n, frame in seen.items():
            frame.save(os.path.join(folder, f"{n}.ppm"))


def load_frames(folder):
    """{"BUILD FRONT END": {start name: {passes: Frame}}} from the folders that save_frames()
    made in folder, BUILD being the name of folder's parent (the build's folder)."""
    found = {}
    build = os.path.basename(os.path.dirname(os.path.abspath(folder)))
    for front_end in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        for name in STARTS:
            place = os.path.join(folder, front_end, name)
            if not os.path.isdir(place):
                continue
            found.setdefault(f"{build} {front_end}", {})[name] = {
                int(f[:-4]): Frame.load(os.path.join(place, f))
                for f in os.listdir(place) if f.endswith(".ppm") and f[:-4].isdigit()}
    return found


# --- the front ends -------------------------------------------------------------------------


def run_writer(command, picture_path, folder, start, env=None, path_for=lambda p: p,
               checkpoints=tuple(sorted(CHECKPOINTS))):
    """Runs a frame writer (frame_run.h) for start; {passes: Frame}."""
    args = [*command, path_for(picture_path), path_for(folder), start_text(start),
            *map(str, checkpoints)]
    # What it prints goes through a file: Wine's background programs would keep a pipe open.
    with tempfile.TemporaryFile() as printed:
        done = subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=printed,
                              stderr=printed, timeout=600)
        if done.returncode != 0:
            printed.seek(0)
            raise SystemExit(f"{' '.join(args)}: exit code {done.returncode}\n"
                             + printed.read().decode(errors="replace"))
    return {n: Frame.load(os.path.join(folder, f"{n}.ppm")) for n in checkpoints}


def written_frames(command, env=None, path_for=lambda p: p,
                   checkpoints=tuple(sorted(CHECKPOINTS))):
    """Each start's frames from a writer: {start name: {passes: Frame}}."""
    with tempfile.TemporaryDirectory(prefix="orvane-proof.") as work:
        picture_path = picture().save(os.path.join(work, "picture.ppm"))
        frames = {}
        for name, start in STARTS.items():
            folder = os.path.join(work, name)
            os.makedirs(folder)
            frames[name] = run_writer(command, picture_path, folder, start, env, path_for,
                                      checkpoints)
        return frames


def on_xvfb(args):
    command = args.writer + (["--batch", str(args.batch)] if args.batch else [])
    with Xvfb(f"{WIDTH + 40}x{HEIGHT + 40}x24") as xvfb:
        return written_frames(command, env=dict(os.environ, DISPLAY=xvfb.display),
                              checkpoints=checkpoints_for(args.batch))


def on_its_own(args):
    return written_frames(args.writer)


def under_wine(args):
    # A screen of the picture's size: the saver covers all of it, as it covers any screen, so
    # that its copies reach past the screen's edges, not onto whatever Wine has beside a window.
    with Session(screen=f"{WIDTH}x{HEIGHT}x24") as wine:
        # Wine reads the frames' folder and the picture through its drive Z:, the Unix root.
        return written_frames([wineprefix.loader(args.writer[0]), *args.writer], env=wine.env,
                              path_for=lambda p: "Z:" + p.replace("/", "\\"))


# The page's frames, driven through the module the page loads, in the page: Master filled with
# the picture, the storm started with the browser's clock at the start's time of day (from which
# the module seeds its generator), then animation frames 60 a second, each frame's end read
# from the module's memory once the passes run reach a count.
PAGE_FRAMES = page_storm.SCRIPT + """
const [width, height, picture, start, counts, framesPerSecond] = arguments;
const master = _orvane_picture(width, height);
const bytes = Uint8Array.from(atob(picture), (c) => c.charCodeAt(0));
new Uint8Array(wasmMemory.buffer, master, bytes.length).set(bytes);
const display = startedAt(start);
const frames = {};
let passes = 0, now = 1000, frame = 0;
for (const count of counts) {
  while (passes < count && frame++ < 100000) passes += _orvane_frame(now += 1000 / framesPerSecond);
  frames[passes] = shownBase64(display, bytes.length);
}
_orvane_stop();
return frames;
"""


def in_browser(args):
    rgba = bytearray(WIDTH * HEIGHT * 4)
    rgb = picture().rgb_bytes()
    rgba[0::4], rgba[1::4], rgba[2::4] = rgb[0::3], rgb[1::3], rgb[2::3]
    rgba[3::4] = b"\xff" * (WIDTH * HEIGHT)
    server = PageServer(args.site)
    try:
        browser = open_browser(args.browser)
        try:
            frames = {}
            for name, start in STARTS.items():
                # A page of its own for each start: its generator as fresh as a new program's.
                browser.open(server.root + "index.html")
                if not wait_for(lambda: browser.js("return typeof _orvane_frame === 'function'"),
                                30):
                    raise SystemExit(f"{args.browser}: the page's module never ran")
                read = browser.js(PAGE_FRAMES, WIDTH, HEIGHT, base64.b64encode(rgba).decode(),
                                  list(start), sorted(CHECKPOINTS), args.frames_per_second)
                frames[name] = {int(n): Frame.from_rgb(WIDTH, HEIGHT,
                                                       page_storm.rgb_of_rgba(base64.b64decode(data)))
                                for n, data in read.items()}
            return frames
        finally:
            browser.close()
    finally:
        server.close()


def compare(args):
    failures = 0
    runs = {}
    for folder in args.folders:
        found = load_frames(folder)
        if not found:
            print(f"compare: no frames in {folder}")
            failures += 1
        runs.update(found)
    if len(runs) < 2:
        print(f"compare: frames of {len(runs)} front end(s) found; nothing to compare")
        return 1
    names = sorted(runs)
    first = names[0]
    compared = 0
    for other in names[1:]:
        for name in STARTS:
            common = sorted(set(runs[first].get(name, {})) & set(runs[other].get(name, {})))
            if not common:
                print(f"{first} and {other}: no frame of {name} in common")
                failures += 1
            for n in common:
                differs = difference(runs[other][name][n], runs[first][name][n])
                compared += 1
                if differs or not args.quiet:
                    print(f"{other} against {first}, {name} after {n} passes: "
                          + (differs or "the same"))
                failures += 1 if differs else 0
    for front_end in names:
        failures += held_to_model(front_end, runs[front_end], args.out, args.quiet)
    print(f"{', '.join(names)}: {compared} frames compared with {first}'s and all with the "
          f"model's: " + (f"{failures} differ" if failures else "all the same"))
    return 1 if failures else 0


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = p.add_subparsers(dest="front_end", required=True)
    proofs = {}
    for front_end in front_ends():
        proofs[front_end.name] = front_end.proof
        c = commands.add_parser(front_end.name)
        c.add_argument("--out", required=True, help="where its frames are left for compare")
        if front_end.proof == "browser":
            c.add_argument("--site", required=True, help="the page's installed folder")
            c.add_argument("--browser", choices=("chromium", "firefox", "webkit"),
                           default="chromium")
            c.add_argument("--frames-per-second", type=int, default=60,
                           help="the animation frames' rate the page is given")
        else:
            c.add_argument("--writer", nargs="+", required=True, help="the writer's command")
        if front_end.proof == "xvfb":
            c.add_argument("--batch", type=int, help="the writer's scatter passes a frame")
    c = commands.add_parser("compare")
    c.add_argument("folders", nargs="+")
    c.add_argument("--out", default=tempfile.gettempdir(), help="where differing frames go")
    c.add_argument("--quiet", action="store_true", help="only what differs, and the sum")
    args = p.parse_args()
    check_starts()
    if args.front_end == "compare":
        return compare(args)
    proof = proofs[args.front_end]
    front_end = f"{args.front_end}-{args.browser}" if proof == "browser" else args.front_end
    batch = getattr(args, "batch", None)
    if batch:
        front_end += f"-batch{batch}"
    rate = getattr(args, "frames_per_second", 60)
    if rate != 60:
        front_end += f"-{rate}fps"
    # No frames of an earlier run stay to be compared should this one fail.
    shutil.rmtree(os.path.join(args.out, front_end), ignore_errors=True)
    runs = {"xvfb": on_xvfb, "wine": under_wine, "plain": on_its_own, "browser": in_browser}
    frames = runs[proof](args)
    if not batch and rate == 60:  # frames at other counts than the rest's: none to compare with
        save_frames(front_end, frames, args.out)
    return 1 if held_to_model(front_end, frames, args.out) else 0


if __name__ == "__main__":
    sys.exit(main())
