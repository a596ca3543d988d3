// The benchmark page's script, built into bench.js ahead of the module's loader: the page's
// own frames against a bare loop of the same copies, in WebAssembly memory shown once per
// frame and as canvas-to-itself drawImage copies, all on one canvas in one run.

// For the driver: window.benchReady, then window.runBench(options); meanwhile
// window.benchRounds lists each round's times as it ends.
function ready() {
  window.benchReady = true;
}

function loadPicture(address) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = reject;
    image.src = address;
  });
}

window.runBench = async ({ width, height, frames, canvasFrames, rounds }) => {
  const canvas = document.getElementById("bench");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d", { alpha: false });
  const picture = await loadPicture("../desktop.jpg");
  context.drawImage(picture, 0, 0, width, height);
  const pixels = context.getImageData(0, 0, width, height);

  const master = _orvane_picture(width, height);
  new Uint8Array(wasmMemory.buffer, master, pixels.data.length).set(pixels.data);
  _orvane_bench_same_seed();
  const ends = _orvane_bench_record(width, height, frames);
  const frameEnds = new Int32Array(wasmMemory.buffer, ends, frames).slice();
  const copies = new Int32Array(wasmMemory.buffer, _orvane_bench_copies(),
                                frameEnds[frames - 1] * 7).slice();

  const masterCanvas = document.createElement("canvas");
  masterCanvas.width = width;
  masterCanvas.height = height;
  masterCanvas.getContext("2d").putImageData(pixels, 0, 0);

  // The drawing only happens when the canvas is read: one pixel at the end of every frame.
  const flush = () => context.getImageData(0, 0, 1, 1);
  const view = (display) =>
    new ImageData(new Uint8ClampedArray(wasmMemory.buffer, display, width * height * 4),
                  width, height);
  const passesPerFrame = [];
  const sum = (count) => passesPerFrame.slice(0, count).reduce((a, b) => a + b, 0);
  // The page's frames and the bare loop's, one after the other, each timed on its own: the
  // machine's changing load falls on both alike.
  function pageAndBare() {
    // The bare loop's picture first: making it may grow the memory, which views do not survive.
    const bareDisplay = _orvane_bench_picture(master, width, height);
    _orvane_bench_same_seed();
    const pageImage = view(_orvane_start());
    const bareImage = view(bareDisplay);
    let now = 0, page = 0, bare = 0;
    passesPerFrame.length = 0;
    for (let f = 0; f < frames; ++f) {
      const t0 = performance.now();
      passesPerFrame.push(_orvane_frame(now += 1000));
      context.putImageData(pageImage, 0, 0);
      flush();
      const t1 = performance.now();
      _orvane_bench_replay(bareDisplay, master, width, height, f);
      context.putImageData(bareImage, 0, 0);
      flush();
      bare += performance.now() - t1;
      page += t1 - t0;
    }
    const same = pageImage.data.every((v, i) => v === bareImage.data[i]);
    return { page: { ms: page, passes: sum(frames) }, bare: { ms: bare, passes: sum(frames) },
             same };
  }
  function canvasCopies() {
    context.drawImage(masterCanvas, 0, 0);
    flush();
    const start = performance.now();
    let i = 0;
    for (let f = 0; f < canvasFrames; ++f) {
      for (; i < frameEnds[f]; ++i) {
        const [kind, x, y, w, h, sx, sy] = copies.subarray(i * 7, i * 7 + 7);
        context.drawImage(kind === 0 ? canvas : masterCanvas, sx, sy, w, h, x, y, w, h);
      }
      flush();
    }
    return { ms: performance.now() - start, passes: sum(canvasFrames) };
  }

  const runs = { page: [], bare: [], canvas: [] };
  window.benchRounds = [];
  let pageEqualsBare = true;
  for (let round = 0; round < rounds; ++round) {
    const run = pageAndBare();
    runs.page.push(run.page);
    runs.bare.push(run.bare);
    pageEqualsBare = pageEqualsBare && run.same;
    // For the driver's progress lines, read in a pause between the rounds (a moment longer
    // than a task's turn, which the driver's reading would wait behind).
    window.benchRounds.push({ round: round + 1, page: run.page.ms, bare: run.bare.ms });
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  // The canvas's copies are slow: one round, and its picture compared after as many frames.
  runs.canvas.push(canvasCopies());
  const drawn = context.getImageData(0, 0, width, height).data;
  const display = _orvane_start();
  for (let f = 0; f < canvasFrames; ++f) _orvane_bench_replay(display, master, width, height, f);
  const replayed = new Uint8Array(wasmMemory.buffer, display, width * height * 4);
  const canvasEqualsBare = drawn.every((v, i) => v === replayed[i]);
  return { runs, pageEqualsBare, canvasEqualsBare };
};
