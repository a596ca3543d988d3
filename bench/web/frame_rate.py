"""The page's frame rate in real time, as a visitor's browser shows it: the page storming its
built-in picture against the bare page (bench/web/bare.html), which only shows one whole new
frame per animation frame, on a window of the same size, in turns in one browser; and where a
frame's time goes (the storm's copies, putImageData, the rest: the browser's compositing).

Frames are counted as the animation frames the page gets: the browser gives the next one only
once it has shown the last, so a page whose frames cost more than the display's interval gets
fewer.
"""

import statistics
import time

# Counts the animation frames and times their callbacks and the putImageData calls in them;
# the page knows nothing of it.
COUNTER = """
(() => {
  const rate = window.__rate = { frames: 0, first: 0, last: 0, callbackMs: 0, putMs: 0,
                                 puts: 0, putPixels: 0, copyMs: 0, passes: 0 };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((now) => {
    const start = performance.now();
    callback(now);
    rate.callbackMs += performance.now() - start;
    if (rate.frames++ === 0) rate.first = now;
    rate.last = now;
  });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const start = performance.now();
    put.call(this, image, ...rest);
    rate.putMs += performance.now() - start;
    rate.puts += 1;
    rate.putPixels += rest.length >= 6 ? rest[4] * rest[5] : image.width * image.height;
  };
  // The storm's own work of a frame: its module's frame call, once the module runs.
  const wrap = () => {
    if (typeof window._orvane_frame !== "function") return setTimeout(wrap, 5);
    const frame = window._orvane_frame;
    window._orvane_frame = (now) => {
      const start = performance.now();
      const passes = frame(now);
      rate.copyMs += performance.now() - start;
      rate.passes += passes;
      return passes;
    };
  };
  if (location.pathname.endsWith("index.html")) wrap();
})();
"""

READ = "return Object.assign({}, window.__rate || {}, {now: performance.now()})"


def measure(browser, url, seconds, settle=1.0):
    """Frames a second, and each frame's milliseconds of callback, copies and putImageData,
    over seconds of the page at url, after settle seconds."""
    browser.open(url)
    deadline = time.monotonic() + 60
    while (browser.js(READ).get("frames", 0) < 10 and time.monotonic() < deadline):
        time.sleep(0.05)
    time.sleep(settle)  # a pace: the page's first frames (its module's start) are not measured
    before = browser.js(READ)
    time.sleep(seconds)  # the time measured
    after = browser.js(READ)
    frames = after["frames"] - before["frames"]
    elapsed = (after["last"] - before["last"]) / 1000
    per_frame = lambda key: (after[key] - before[key]) / max(frames, 1)
    return {"fps": frames / elapsed if elapsed > 0 else 0, "callback": per_frame("callbackMs"),
            "copies": per_frame("copyMs"), "put": per_frame("putMs"),
            "putPixels": per_frame("putPixels"), "puts": per_frame("puts"),
            "passes": per_frame("passes")}


def compare(make_browser, root, width, height, ratio, rounds, seconds, say=lambda text: None):
    """The page against the bare page at width x height CSS pixels and device pixel ratio,
    in turns: each round's own ratio, and the measurements of both; say(text) is told of each
    round as it ends."""
    browser = make_browser(width, height, ratio)
    try:
        page, bare = [], []
        for n in range(rounds):
            page.append(measure(browser, root + "index.html?picture=desktop.jpg", seconds))
            bare.append(measure(browser, root + "bench/bare.html", seconds))
            say(f"round {n + 1} of {rounds}: the page {page[-1]['fps']:.1f} frames/s, the bare "
                f"page {bare[-1]['fps']:.1f}")
        size = browser.js("return [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio]")
    finally:
        browser.close()
    return {"size": size, "page": page, "bare": bare,
            "ratios": [p["fps"] / b["fps"] for p, b in zip(page, bare)]}


def report(result, label):
    w, h = (round(v) for v in result["size"])
    med = lambda runs, key: statistics.median(r[key] for r in runs)
    page, bare, ratios = result["page"], result["bare"], result["ratios"]
    print(f"{label}: {w} x {h} device pixels, {len(ratios)} rounds in turns")
    print(f"  the page {med(page, 'fps'):6.1f} frames/s: a frame's callback "
          f"{med(page, 'callback'):6.2f} ms, of which the copies {med(page, 'copies'):5.2f} ms "
          f"({med(page, 'passes'):.0f} passes) and putImageData {med(page, 'put'):6.2f} ms ({med(page, 'puts'):.1f} calls, "
          f"{med(page, 'putPixels') / (w * h):.0%} of the canvas)")
    print(f"  the bare page {med(bare, 'fps'):6.1f} frames/s: putImageData of the whole canvas "
          f"{med(bare, 'put'):6.2f} ms")
    print(f"  page / bare page frame rate (goal >= 0.9): {statistics.median(ratios):.3f}"
          f"  (rounds {min(ratios):.3f} to {max(ratios):.3f})")
    return statistics.median(ratios)
