// The page around the module: the start screen, the picture, the storm on a canvas over the
// whole screen, one animation frame after the other, and the way back on a key or a click.
// Built into storm.js ahead of the module's loader, which calls ready() once the module runs.

const kBuiltInPicture = "desktop.jpg";
const kPictureProtocols = ["http:", "https:", "data:", "blob:"];

const startScreen = document.getElementById("start");
const goButton = document.getElementById("go");
const chooser = document.getElementById("pick");
const chosenName = document.getElementById("chosen");
const canvas = document.getElementById("storm");
const context = canvas.getContext("2d", { alpha: false });

let chosen = null;   // a picture the visitor dropped on the start screen or chose
let storm = null;    // while the storm runs: Display, its view, the frame asked for, ...

function ready() {
  goButton.addEventListener("click", onStartClick);
  startScreen.addEventListener("dragover", onDragOver);
  startScreen.addEventListener("dragleave", () => startScreen.classList.remove("dropping"));
  startScreen.addEventListener("drop", onDrop);
  chooser.addEventListener("change", () => choose(chooser.files[0]));
  document.addEventListener("keydown", onEndingInput, true);
  document.addEventListener("pointerdown", onEndingInput, true);
  document.addEventListener("fullscreenchange", onFullScreenChange);
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  const asked = new URLSearchParams(location.search).get("picture");
  if (asked !== null) stormPicture(loadImage(asked), false);
}

// --- where the picture comes from ---------------------------------------------------------

// The visitor's own picture when there is one; else the screen, captured; else, when the
// capture is refused or not offered, the built-in picture.
async function onStartClick() {
  goButton.disabled = true;
  let picture = null;
  if (chosen) {
    picture = await createImageBitmap(chosen).catch(() => null);
  } else if (navigator.mediaDevices && navigator.mediaDevices.getDisplayMedia) {
    picture = await captureScreen().catch(() => null);
  }
  await stormPicture(picture ? Promise.resolve(picture) : loadImage(kBuiltInPicture), true);
  goButton.disabled = false;
}

// One frame of the screen the visitor chooses; the capture stops as soon as it is taken.
async function captureScreen() {
  const stream = await navigator.mediaDevices.getDisplayMedia({ video: true, audio: false });
  try {
    const video = document.createElement("video");
    video.muted = true;
    video.srcObject = stream;
    await video.play();
    if (video.requestVideoFrameCallback) {
      await new Promise((resolve) => video.requestVideoFrameCallback(resolve));
    }
    return await createImageBitmap(video);
  } finally {
    for (const track of stream.getTracks()) track.stop();
  }
}

function loadImage(address) {
  return new Promise((resolve, reject) => {
    const url = new URL(address, location.href);
    if (!kPictureProtocols.includes(url.protocol)) throw new Error("not a picture's address");
    const image = new Image();
    image.crossOrigin = "anonymous";  // a picture from elsewhere only when its server allows it
    image.onload = () => resolve(image);
    image.onerror = reject;
    image.src = url.href;
  });
}

function onDragOver(event) {
  event.preventDefault();
  startScreen.classList.add("dropping");
}

function onDrop(event) {
  event.preventDefault();
  startScreen.classList.remove("dropping");
  choose([...event.dataTransfer.files].find((f) => f.type.startsWith("image/")));
}

function choose(file) {
  if (!file) return;
  chosen = file;
  chosenName.textContent = `The storm blows over ${file.name}.`;
  chosenName.hidden = false;
}

// --- the storm ------------------------------------------------------------------------------

async function stormPicture(pending, fullScreen) {
  const picture = await pending.catch(() => null);
  if (!picture || storm) return;
  let full = false;
  if (fullScreen && document.documentElement.requestFullscreen) {
    full = await document.documentElement.requestFullscreen().then(() => true, () => false);
  }
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(innerWidth * ratio));
  const height = Math.max(1, Math.round(innerHeight * ratio));
  const master = _orvane_picture(width, height);
  if (!master || !drawPicture(picture, width, height, master)) {
    if (full) document.exitFullscreen().catch(() => {});
    return;
  }
  const display = _orvane_start();
  storm = { image: null, display, width, height, frame: 0, fullScreen: full };
  document.body.classList.add("storming");
  show();
  // The picture alone makes the first frame; the passes begin with the one after it.
  storm.frame = requestAnimationFrame(() => {
    if (storm) storm.frame = requestAnimationFrame(onAnimationFrame);
  });
}

// The picture over the whole canvas, fitted as the module fits it (covering the canvas, its
// aspect kept, centred), into Master.
function drawPicture(picture, width, height, master) {
  canvas.width = width;
  canvas.height = height;
  const part = new Int32Array(wasmMemory.buffer,
                              _orvane_fit(picture.width, picture.height, width, height), 4);
  context.imageSmoothingQuality = "high";
  context.drawImage(picture, part[0], part[1], part[2], part[3], 0, 0, width, height);
  try {
    const pixels = context.getImageData(0, 0, width, height).data;
    new Uint8Array(wasmMemory.buffer, master, pixels.length).set(pixels);
    return true;
  } catch {
    return false;  // a picture from elsewhere whose server does not allow reading it
  }
}

// Display onto the canvas; a view of the module's memory, made again if the memory has grown.
function show() {
  if (!storm.image || storm.image.data.buffer !== wasmMemory.buffer) {
    const bytes = new Uint8ClampedArray(wasmMemory.buffer, storm.display,
                                        storm.width * storm.height * 4);
    storm.image = new ImageData(bytes, storm.width, storm.height);
  }
  context.putImageData(storm.image, 0, 0);
}

// A hidden page gets no animation frames, so the storm does no work until it is seen again.
function onAnimationFrame(now) {
  if (!storm) return;
  if (_orvane_frame(now) > 0) show();
  storm.frame = requestAnimationFrame(onAnimationFrame);
}

// --- the way back ---------------------------------------------------------------------------

// Keys and clicks end the storm; moving the mouse does not.
function onEndingInput(event) {
  if (!storm) return;
  event.preventDefault();
  event.stopPropagation();
  endStorm();
}

function onFullScreenChange() {
  if (storm && storm.fullScreen && !document.fullscreenElement) endStorm();
}

function endStorm() {
  cancelAnimationFrame(storm.frame);
  _orvane_stop();
  const wasFullScreen = storm.fullScreen;
  storm = null;
  document.body.classList.remove("storming");
  if (wasFullScreen && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  goButton.focus();
}
