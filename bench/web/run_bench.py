#!/usr/bin/env python3
"""The page's benchmark in headless Chromium: passes per second of the page's own frames
against a bare loop of the same copies in the same page, and the same copies as canvas-to-
itself drawImage calls; then the page's frame rate in real time at 1920 x 1080 and at 5120 x
2880 device pixels against a bare page that only shows a whole new frame per frame (see
frame_rate.py); then the page's size.

    run_bench.py [--page build/web] [--width 1920 --height 1080 --frames 300 --rounds 10]

run.sh starts it, with tests/ on PYTHONPATH for the harness's browser and server.

With ORVANE_BENCH_QUICK=1 (make test) the defaults are fewer frames, one round of each and one
second of each frame rate: every figure is still printed, with a wider spread.

Every frame is the page's batch of passes followed by its showing (putImageData, or the
canvas's own copies), and the canvas is read back one pixel after each frame so that the
drawing is really done; the frames run back to back, not paced by animation frames.
"""

import argparse
import os
import statistics
import sys
import time

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from harness.browser import Browser
from harness.reaper import interruptible
from harness.server import PageServer

import frame_rate

PAGE_FILES = ("index.html", "page.css", "storm-loader.js", "storm.js", "storm.wasm",
              "manifest.webmanifest", "sw.js")


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--page", default=os.path.join(REPO, "build", "web"))
    p.add_argument("--width", type=int, default=1920)
    p.add_argument("--height", type=int, default=1080)
    quick = os.environ.get("ORVANE_BENCH_QUICK", "") not in ("", "0")
    p.add_argument("--frames", type=int, default=60 if quick else 300)
    p.add_argument("--canvas-frames", type=int, default=2 if quick else 10)
    p.add_argument("--rounds", type=int, default=1 if quick else 10)
    p.add_argument("--rate-rounds", type=int, default=1 if quick else 3)
    p.add_argument("--rate-seconds", type=float, default=1 if quick else 8,
                   help="each turn's time of the frame-rate comparison")
    args = p.parse_args()
    interruptible()

    say_plan(args)
    server = PageServer(args.page)
    browser = Browser()
    try:
        browser.open(server.root + "bench/index.html")
        browser.js_async("const done = arguments[0];"
                         "(function wait() { window.benchReady ? done() : setTimeout(wait, 10); })()")
        result = run_rounds(browser, {"width": args.width, "height": args.height,
                                      "frames": args.frames, "canvasFrames": args.canvas_frames,
                                      "rounds": args.rounds})
    finally:
        browser.close()
        server.close()
    if isinstance(result, str):
        print(f"bench: {result}")
        return 1

    runs = result["runs"]
    rates = {name: statistics.median(r["passes"] / (r["ms"] / 1000) for r in rs)
             for name, rs in runs.items()}
    per_frame = {"page": statistics.median(r["ms"] for r in runs["page"]) / args.frames,
                 "bare": statistics.median(r["ms"] for r in runs["bare"]) / args.frames,
                 "canvas": runs["canvas"][0]["ms"] / args.canvas_frames}
    print(f"{args.width} x {args.height}: the first {args.frames} frames of a storm at 60 frames "
          f"a second ({runs['page'][0]['passes']} passes), median of {args.rounds} rounds; the "
          f"canvas's copies {args.canvas_frames} frames, once")
    for name, label in (("page", "the page's frames"),
                        ("bare", "bare copies in WebAssembly memory, putImageData per frame"),
                        ("canvas", "bare copies as canvas-to-itself drawImage")):
        print(f"  {label:58} {rates[name]:10,.0f} passes/s {per_frame[name]:9.2f} ms/frame")
    # Each round's own ratio, so that the machine's load drifting between rounds cancels out.
    ratios = [b["ms"] / p["ms"] for p, b in zip(runs["page"], runs["bare"])]
    print(f"  page / bare loop (goal >= 0.95):      {statistics.median(ratios):.3f}"
          f"  (rounds {min(ratios):.3f} to {max(ratios):.3f})")
    print(f"  canvas copies / memory copies:        {rates['canvas'] / rates['bare']:.4f}")
    print(f"  same pictures: page and bare loop {result['pageEqualsBare']}, "
          f"canvas and memory copies {result['canvasEqualsBare']}")
    # Real time, paced by the browser: the desktop and a large screen at a device pixel ratio
    # of 2, each its own browser.
    def rate_browser(width, height, ratio):
        return Browser([f"--force-device-scale-factor={ratio}"], [frame_rate.COUNTER],
                       width=width, height=height, probe=False)
    server = PageServer(args.page)
    try:
        for width, height, ratio in ((1920, 1080, 1), (2560, 1440, 2)):
            say(f"frame rate at {width} x {height} at {ratio}x: {args.rate_rounds} rounds of "
                f"{args.rate_seconds:g} s for each page")
            result = frame_rate.compare(rate_browser, server.root, width, height, ratio,
                                        args.rate_rounds, args.rate_seconds, say)
            frame_rate.report(result, f"frame rate, {width} x {height} at {ratio}x")
    finally:
        server.close()
    sizes = {name: os.path.getsize(os.path.join(args.page, name)) for name in PAGE_FILES}
    total = sum(sizes.values())
    print("page size: " + ", ".join(f"{n} {s:,}" for n, s in sizes.items())
          + f"; {total:,} bytes = {total / 1024:.1f} KiB of 64 KiB"
          + f" (+ desktop.jpg {os.path.getsize(os.path.join(args.page, 'desktop.jpg')):,})")
    return 0


def say(text):
    print(f"bench: {text}", flush=True)


def say_plan(args):
    """What the run does and about how long it takes: the frame rates' turns run in real time,
    each after its page's load and a second's settling (about 3 s more a turn); the rounds
    take about 5 ms a frame and the canvas's copies a second a frame, with the browser's
    start (measured on 2 and on 15 cores)."""
    rates = 2 * args.rate_rounds * 2 * (args.rate_seconds + 3)
    rounds = args.rounds * args.frames * 0.005 + args.canvas_frames + 5
    say(f"{args.rounds} rounds of {args.frames} frames of the page and the bare loop, the "
        f"canvas's copies once, then the frame rate at 2 sizes: {args.rate_rounds} rounds of "
        f"{args.rate_seconds:g} s for each page; about {10 * round((rates + rounds) / 10):.0f} s "
        "in all")


def run_rounds(browser, options):
    """runBench's result, with a line for each round of the page and the bare loop as it
    ends."""
    browser.js("runBench(arguments[0]).then(r => window.benchResult = r,"
               "                            e => window.benchResult = String(e))", options)
    said = 0
    while True:
        rounds, result = browser.js(
            "return [window.benchRounds || [], window.benchResult || null]")
        for r in rounds[said:]:
            say(f"round {r['round']} of {options['rounds']}: the page {r['page']:.0f} ms, the bare "
                f"loop {r['bare']:.0f} ms")
            if r["round"] == options["rounds"]:
                say(f"the canvas's copies, {options['canvasFrames']} frames")
        said = len(rounds)
        if result is not None:
            return result
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
