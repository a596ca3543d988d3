// Put into every page before its own scripts run: watches what the page shows and does, for
// the cases to read back through window.__probe. The page knows nothing of it.
(() => {
  const probe = {
    frames: [],        // the last frames the page drew while its canvas showed, oldest first
                       // (t: the animation frame's time, at: when it was drawn)
    count: 0,          // frames recorded so far; each frame's n is its number
    callbacks: 0,      // the page's animation-frame and timer callbacks run
    hiddenCallbacks: 0,  // of those, while the page was hidden
    reference: null,   // Uint32Array of the picture the cases compare with, set by them
    step: 16,          // the grid of sampled pixels, every step pixels each way
    keep: 4000,
    streams: [],       // what getDisplayMedia handed out
    visibility: [],    // [state, time] at every change of the page's visibility
    choosers: 0,       // file choosers the page opened
    failedImages: [],  // the addresses of pictures that did not load, as their errors came
    fetched: [],       // the addresses the page fetched or loaded pictures from, as it asked
    // While hold is true the page's animation frames wait, so that the screen keeps what it
    // shows for a screenshot. The cases set it before the page loads through localStorage,
    // and holdWhenClean holds at the first frame equal to the reference after one that was not.
    hold: (() => {
      try {
        return localStorage.getItem("__probeHold") === "1";
      } catch {
        return false;  // a page without storage of its own (about:blank)
      }
    })(),
    holdWhenClean: false,
    held: 0,           // animation frames that waited
  };
  window.__probe = probe;

  function canvas() {
    const c = document.querySelector("canvas");
    return c && c.getClientRects().length > 0 && c.width > 0 ? c : null;
  }

  // The canvas as a frame: whether it equals the reference, how many pixels differ, and a grid
  // of samples as 0xRRGGBB.
  function record(now) {
    const c = canvas();
    if (!c) return;
    const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const pixels = new Uint32Array(data.buffer);
    const differing = compare(pixels);
    const grid = [];
    for (let y = 0; y < c.height; y += probe.step) {
      for (let x = 0; x < c.width; x += probe.step) {
        const i = (y * c.width + x) * 4;
        grid.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
    }
    // box: the canvas's place on the page in device pixels, which its pixels fill
    const rect = c.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
    const box = [rect.width * ratio, rect.height * ratio];
    probe.frames.push({ n: probe.count++, t: now, at: performance.now(), differing, grid, width: c.width, height: c.height, box,
                        capturesLive: probe.streams.some(
                          (s) => s.getTracks().some((t) => t.readyState === "live")) });
    if (probe.frames.length > probe.keep) probe.frames.shift();
    const before = probe.frames.at(-2);
    if (probe.holdWhenClean && differing === 0 && before && before.differing > 0) {
      probe.hold = true;
    }
    // Frames drawn before the cases gave the reference keep their pixels until it comes.
    if (differing < 0 && pending.length < 5) pending.push([probe.frames.at(-1), pixels]);
  }

  const pending = [];
  // Pixels differing from the reference, or -1 without one.
  function compare(pixels) {
    const ref = probe.reference;
    if (!ref || ref.length !== pixels.length) return -1;
    let differing = 0;
    for (let i = 0; i < pixels.length; ++i) if (pixels[i] !== ref[i]) ++differing;
    return differing;
  }

  function counted(callback) {
    return function (...args) {
      ++probe.callbacks;
      if (document.hidden) ++probe.hiddenCallbacks;
      return callback.apply(this, args);
    };
  }

  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf(counted(function frame(now) {
    if (probe.hold) {
      ++probe.held;
      raf(frame);
      return;
    }
    callback(now);
    record(now);
  }));
  const timeout = window.setTimeout.bind(window);
  window.setTimeout = (callback, ...rest) =>
    timeout(typeof callback === "function" ? counted(callback) : callback, ...rest);
  const interval = window.setInterval.bind(window);
  window.setInterval = (callback, ...rest) =>
    interval(typeof callback === "function" ? counted(callback) : callback, ...rest);

  const media = navigator.mediaDevices;
  if (media && media.getDisplayMedia) {
    const capture = media.getDisplayMedia.bind(media);
    media.getDisplayMedia = async (...args) => {
      const stream = await capture(...args);
      probe.streams.push(stream);
      return stream;
    };
  }

  // Every click, before the page's own handlers see it (and whether they let it through).
  probe.clicks = 0;
  probe.pointerUps = 0;
  window.addEventListener("click", () => ++probe.clicks, true);
  window.addEventListener("pointerup", () => ++probe.pointerUps, true);

  document.addEventListener("visibilitychange",
                            () => probe.visibility.push([document.visibilityState, performance.now()]));

  // A picture's error handler, wrapped: its address is noted after the page's own handler has
  // run (the page's pictures are never in the document, so their errors reach no listener).
  const onerror = Object.getOwnPropertyDescriptor(HTMLElement.prototype, "onerror");
  Object.defineProperty(HTMLImageElement.prototype, "onerror", {
    configurable: true,
    get() { return onerror.get.call(this); },
    set(handler) {
      onerror.set.call(this, handler && function (...args) {
        try {
          return handler.apply(this, args);
        } finally {
          probe.failedImages.push(this.src);
        }
      });
    },
  });

  function asked(address) {
    try {
      probe.fetched.push(new URL(address, location.href).href);
    } catch {
      probe.fetched.push(address);
    }
  }
  const fetch = window.fetch.bind(window);
  window.fetch = (resource, ...rest) => {
    asked(resource instanceof Request ? resource.url : String(resource));
    return fetch(resource, ...rest);
  };
  const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, "src");
  Object.defineProperty(HTMLImageElement.prototype, "src", {
    configurable: true,
    get() { return src.get.call(this); },
    set(address) {
      asked(String(address));
      src.set.call(this, address);
    },
  });

  const click = HTMLInputElement.prototype.click;
  HTMLInputElement.prototype.click = function () {
    if (this.type === "file") ++probe.choosers;
    return click.call(this);
  };

  // The picture to compare with, as raw red, green, blue, alpha bytes from the cases' server.
  probe.load = async (url) => {
    const response = await fetch(url);
    probe.reference = new Uint32Array(await response.arrayBuffer());
    for (const [frame, pixels] of pending.splice(0)) frame.differing = compare(pixels);
  };

  // Frames numbered from on, without their grids; one frame with its grid.
  probe.read = (from) => probe.frames.filter((f) => f.n >= from).map(
    (f) => Object.assign({}, f, { grid: null }));
  probe.frame = (n) => probe.frames.find((f) => f.n === n) || null;
})();
