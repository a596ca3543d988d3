// The page around the module: the start screen, the picture, the storm on a canvas over the
// whole screen, one animation frame after the other, and the way back on a key, a click or a
// tap. Built into storm.js ahead of the module's loader, which calls ready() once the module
// runs.

const kBuiltInPicture = "desktop.jpg";
const kPictureProtocols = ["http:", "https:", "data:", "blob:"];
const kLongestAddressShown = 80;

const byId = (id) => document.getElementById(id);
const startScreen = byId("start");
const goButton = byId("go");
const builtInButton = byId("builtin");
const chooseButton = byId("choose");
const chooser = byId("pick");
const chosenNote = byId("chosen");
const message = byId("message");
const canvas = byId("storm");
const context = canvas.getContext("2d", { alpha: false });

const canCapture = !!(navigator.mediaDevices && navigator.mediaDevices.getDisplayMedia);
const lessMotion = matchMedia("(prefers-reduced-motion: reduce)");

let chosen = null;    // the picture the storm blows over next: the visitor's, or ?picture='s
let storm = null;     // while the storm runs: its picture, Display, its view, the frame asked for
let asking = null;    // while the browser asks which screen to share
let ending = null;    // the input that ended the storm, whose click or key-up must go nowhere
let wakeLock = null;  // held while the storm runs

function ready() {
  fitWords();
  goButton.addEventListener("click", onStartClick);
  builtInButton.addEventListener("click", onBuiltInClick);
  chooseButton.addEventListener("click", () => chooser.click());
  chooser.addEventListener("change", () => choose(chooser.files[0]));
  startScreen.addEventListener("dragover", onDragOver);
  startScreen.addEventListener("dragleave", () => startScreen.classList.remove("dropping"));
  startScreen.addEventListener("drop", onDrop);
  document.addEventListener("keydown", onEndingInput, true);
  document.addEventListener("pointerdown", onEndingInput, true);
  document.addEventListener("pointerup", onPointerUp, true);
  document.addEventListener("pointercancel", onPointerUp, true);
  document.addEventListener("click", onInputAfterEnding, true);
  document.addEventListener("dblclick", onInputAfterEnding, true);
  document.addEventListener("keyup", onInputAfterEnding, true);
  document.addEventListener("fullscreenchange", onFullScreenChange);
  document.addEventListener("visibilitychange", onVisibilityChange);
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  if (navigator.serviceWorker) navigator.serviceWorker.register("sw.js").catch(() => {});
  // Until now the controls said that the page was getting ready, and took no press.
  goButton.disabled = chooseButton.disabled = false;
  document.body.classList.remove("loading");
  const asked = new URLSearchParams(location.search).get("picture");
  if (asked !== null) stormAddress(asked);
}

// The start screen's words for screen sharing where the browser has it, else for the built-in
// picture. Both hold their place from the start (the style guesses which shows until now), and
// the style alone picks the words for a touch screen and for less motion.
function fitWords() {
  byId("sharing").classList.toggle("unseen", !canCapture);
  byId("built-in").classList.toggle("unseen", canCapture);
  byId("source").classList.add("known");
}

// --- words for what happened ----------------------------------------------------------------

function say(words) {
  message.textContent = words;
}

function shown(address) {
  return address.length > kLongestAddressShown
    ? address.slice(0, kLongestAddressShown - 1) + "\u2026" : address;
}

const kOtherPicture = " Start the storm to blow over another picture, or choose one of your own.";

// --- where the picture comes from -----------------------------------------------------------

// The visitor's own picture when there is one; else the screen, captured, while the start
// screen offers the built-in picture instead; else, where the browser has no capture, the
// built-in picture.
async function onStartClick() {
  if (asking || storm) return;
  say("");
  if (chosen) return stormPicture(chosen, true);
  if (!canCapture) return stormBuiltIn();
  const request = asking = { cancelled: false };
  showAsking(true);
  let picture = null, refusal = null;
  try {
    picture = await captureScreen();
  } catch (error) {
    refusal = error;
  }
  if (request.cancelled) {
    if (picture) picture.close();
    return;
  }
  asking = null;
  showAsking(false);
  if (picture) return stormPicture(picture, true);
  builtInButton.hidden = false;
  say(refusal && refusal.name === "NotAllowedError"
    ? "The screen was not shared. Start the storm to be asked again, or storm the built-in " +
      "picture."
    : "The browser could not take a picture of the screen. Storm the built-in picture, or " +
      "choose one of your own.");
}

function showAsking(on) {
  goButton.disabled = on;
  goButton.setAttribute("aria-disabled", on ? "true" : "false");
  builtInButton.hidden = !on;
  if (on) {
    say("Your browser is asking which screen to share. Or storm the built-in picture instead.");
    builtInButton.focus();
  }
}

function onBuiltInClick() {
  if (asking) {
    asking.cancelled = true;
    asking = null;
    showAsking(false);
  }
  say("");
  builtInButton.hidden = true;
  stormBuiltIn();
}

async function stormBuiltIn() {
  const loaded = await loadPicture(kBuiltInPicture);
  if (loaded.problem) return say(loaded.problem);
  stormPicture(loaded.picture, true);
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

// ?picture=ADDRESS: stormed at once, or, where less motion is asked for, once the visitor
// starts the storm.
async function stormAddress(address) {
  const loaded = await loadPicture(address);
  if (loaded.problem) return say(loaded.problem + kOtherPicture);
  if (!lessMotion.matches) return stormPicture(loaded.picture, false);
  chosen = loaded.picture;
  chosenNote.textContent = "The storm blows over the picture of the address once you start it.";
}

// { picture } from address, or { problem } in words: an address of another kind, one the
// server has nothing at, refuses to other sites' pages, or that holds no picture.
async function loadPicture(address) {
  if (address.trim() === "") return { problem: "The address names no picture: its ?picture= is empty." };
  let url;
  try {
    url = new URL(address, location.href);
  } catch {
    return { problem: `\u201c${shown(address)}\u201d is no address of a picture.` };
  }
  const name = `\u201c${shown(url.href)}\u201d`;
  if (!kPictureProtocols.includes(url.protocol)) {
    return { problem: `The storm loads no picture from ${name}: only from http, https, data ` +
                      "and blob addresses." };
  }
  let response;
  try {
    response = await fetch(url.href, { credentials: "same-origin" });
  } catch {
    // Only the server's answer without its permission tells a refusal from no answer at all.
    const elsewhere = url.origin !== location.origin && url.protocol.startsWith("http");
    if (elsewhere && await fetch(url.href, { mode: "no-cors" }).then(() => true, () => false)) {
      return { problem: `The server of ${name} does not let pages of other sites show its ` +
                        "pictures." };
    }
    return { problem: `The picture at ${name} could not be reached.` };
  }
  if (!response.ok) {
    return { problem: `There is no picture at ${name}: its server answered ` +
                      `${response.status} ${response.statusText}`.trimEnd() + "." };
  }
  const blob = await response.blob().catch(() => null);
  if (!blob) return { problem: `The picture at ${name} could not be read.` };
  if (blob.size === 0) return { problem: `The picture at ${name} is empty.` };
  const picture = await decodePicture(blob);
  return picture ? { picture } : { problem: `${name} is no picture the browser can show.` };
}

// The picture in bytes as the storm's ImageBitmap, or null where it is no picture the browser
// can show: anything an image element shows (SVG too, which createImageBitmap refuses), at no
// more pixels than it takes to cover the screen at device pixels. A larger picture is scaled
// down as it is decoded, so that the storm holds a screen's worth whatever its size; an SVG is
// drawn at that size, sharp.
async function decodePicture(blob) {
  const svg = await isSvg(blob);
  if (svg && blob.type !== kSvgType) blob = new Blob([blob], { type: kSvgType });
  const address = URL.createObjectURL(blob);
  const image = new Image();
  try {
    await new Promise((resolve, reject) => {
      image.onload = resolve;
      image.onerror = reject;
      image.src = address;
    });
    return await fitToScreen(image, svg, blob);
  } catch {
    return null;
  } finally {
    image.onload = image.onerror = null;
    // Let go of the image itself: WebKit keeps a picture decoded whole while an element shows it.
    image.removeAttribute("src");
    URL.revokeObjectURL(address);
  }
}

const kSvgType = "image/svg+xml";

// SVG by its type, or by its first tag where a server or a file named it otherwise.
async function isSvg(blob) {
  if (blob.type === kSvgType) return true;
  if (blob.type.startsWith("image/")) return false;
  const head = await blob.slice(0, 1024).text().catch(() => "");
  return /^\uFEFF?\s*(<\?xml[^>]*>\s*)?(<!--[\s\S]*?-->\s*|<!DOCTYPE[^>]*>\s*)*<svg[\s>]/i.test(head);
}

// Where the browser decodes a large picture at the size asked for. Gecko does so for
// createImageBitmap's own resizing, and keeps a picture drawn into a canvas decoded whole for a
// while; Chromium decodes it for a canvas at about the size it is drawn at, but whole first for
// createImageBitmap's resizing (and holds more after). There is no asking a browser which.
const kResizesAsItDecodes = CSS.supports("-moz-orient", "inline");  // Gecko alone

async function fitToScreen(image, svg, blob) {
  const [screenWidth, screenHeight] = screenPixels();
  let width = image.naturalWidth, height = image.naturalHeight;
  if (!width || !height) {
    if (!svg) return null;
    [width, height] = [screenWidth, screenHeight];  // an SVG of no size of its own
  }
  const scale = Math.max(screenWidth / width, screenHeight / height);
  if (!svg && scale >= 1) return createImageBitmap(image);
  const fitted = [Math.max(1, Math.ceil(width * scale)), Math.max(1, Math.ceil(height * scale))];
  if (!svg && kResizesAsItDecodes) {
    const options = { resizeWidth: fitted[0], resizeHeight: fitted[1], resizeQuality: "high" };
    const bitmap = await createImageBitmap(blob, options).catch(() => null);
    if (bitmap) return bitmap;
  }
  // Drawn into a canvas of the size needed: an SVG at that size, sharp, and a large picture
  // decoded for it.
  const canvas = document.createElement("canvas");
  [canvas.width, canvas.height] = fitted;
  const drawing = canvas.getContext("2d");
  drawing.imageSmoothingQuality = "high";
  drawing.drawImage(image, 0, 0, fitted[0], fitted[1]);
  const bitmap = await createImageBitmap(canvas);
  canvas.width = canvas.height = 0;
  return bitmap;
}

// The screen at device pixels (or the window, where it is larger: a window across screens).
function screenPixels() {
  const ratio = window.devicePixelRatio || 1;
  return [Math.max(1, Math.round(Math.max(screen.width, innerWidth) * ratio)),
          Math.max(1, Math.round(Math.max(screen.height, innerHeight) * ratio))];
}

function onDragOver(event) {
  event.preventDefault();
  startScreen.classList.add("dropping");
}

function onDrop(event) {
  event.preventDefault();
  startScreen.classList.remove("dropping");
  choose(event.dataTransfer.files[0]);
}

async function choose(file) {
  if (!file) return;
  const picture = await decodePicture(file);
  if (!picture) {
    say(`${file.name} is no picture the browser can show: choose another, or start the storm ` +
        "without one.");
    return;
  }
  say("");
  chosen = picture;
  chosenNote.textContent = `The storm blows over ${file.name}.`;
}

// --- the storm ------------------------------------------------------------------------------

async function stormPicture(picture, fullScreen) {
  if (storm) return;
  let full = false;
  if (fullScreen && document.documentElement.requestFullscreen && !document.fullscreenElement) {
    full = await document.documentElement.requestFullscreen().then(() => true, () => false);
  }
  if (storm) return;
  storm = { picture, fullScreen: full, frame: 0, image: null, display: 0, width: 0, height: 0 };
  document.body.classList.add("storming");
  if (!begin()) {
    endStorm();
    say("The browser has no room for a storm of this size.");
    return;
  }
  holdScreenAwake();
}

// The canvas as large as the window at device pixels, the picture fitted to it, and the storm
// begun afresh from it: at the start and whenever the window's size changes.
function begin() {
  cancelAnimationFrame(storm.frame);
  const [width, height] = windowPixels();
  const master = _orvane_picture(width, height);
  if (!master || !drawPicture(storm.picture, width, height, master)) return false;
  storm.display = _orvane_start();
  storm.width = width;
  storm.height = height;
  storm.image = null;
  show();
  // The picture alone makes the first frame; the passes begin with the one after it.
  storm.frame = requestAnimationFrame(onFirstFrame);
  return true;
}

function windowPixels() {
  const ratio = window.devicePixelRatio || 1;
  return [Math.max(1, Math.round(innerWidth * ratio)),
          Math.max(1, Math.round(innerHeight * ratio))];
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
  const pixels = context.getImageData(0, 0, width, height).data;
  new Uint8Array(wasmMemory.buffer, master, pixels.length).set(pixels);
  return true;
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

// A window of another size in either dimension (resized, turned, full screen, a toolbar or a
// keyboard shown) starts the storm afresh, whichever animation frame sees it first: the
// browser paints right after, and the canvas must fill the new window pixel for pixel then.
function resized() {
  const [width, height] = windowPixels();
  if (width === storm.width && height === storm.height) return false;
  if (!begin()) endStorm();
  return true;
}

function onFirstFrame() {
  if (!storm || resized()) return;
  storm.frame = requestAnimationFrame(onAnimationFrame);
}

function onAnimationFrame(now) {
  if (!storm || resized()) return;
  if (_orvane_frame(now) > 0) show();
  storm.frame = requestAnimationFrame(onAnimationFrame);
}

// --- awake while it runs --------------------------------------------------------------------

// The browser lets a hidden page's lock go; it is asked for again when the page is seen. Where
// the browser has none or grants none (WebKitGTK), the start screen says so once it is back.
async function holdScreenAwake() {
  if (wakeLock || document.visibilityState !== "visible") return;
  const lock = navigator.wakeLock
    ? await navigator.wakeLock.request("screen").catch(() => null) : null;
  if (!lock) {
    if (document.visibilityState === "visible") byId("awake").hidden = false;
    return;
  }
  if (!storm || wakeLock) {
    lock.release().catch(() => {});
    return;
  }
  wakeLock = lock;
  lock.addEventListener("release", () => {
    if (wakeLock === lock) wakeLock = null;
  });
}

function letScreenSleep() {
  const lock = wakeLock;
  wakeLock = null;
  if (lock) lock.release().catch(() => {});
}

// A hidden page asks for no animation frames (the browsers give it none, or nearly none), and
// the storm goes on where it was once the page is seen again.
function onVisibilityChange() {
  if (!storm) return;
  cancelAnimationFrame(storm.frame);
  if (document.visibilityState !== "visible") return;
  storm.frame = requestAnimationFrame(onAnimationFrame);
  holdScreenAwake();
}

// --- the way back ---------------------------------------------------------------------------

// Keys, clicks and taps end the storm; moving the mouse does not. What follows the input that
// ended it goes nowhere, so that the start screen that has come back under it does not start
// the storm again: the key's repeats until it is let go, and its release; and the rest of the
// gesture of a tap or a click, the click that follows, a second tap or click of a double one,
// another finger, until no finger or button has been down for a moment.
const kGestureOver = 500;  // ms: longer than a double tap's or a double click's pause

function onEndingInput(event) {
  if (storm) {
    swallow(event);
    ending = { type: event.type, key: event.key, down: new Set(), upAt: event.timeStamp };
    if (event.type === "pointerdown") ending.down.add(event.pointerId);
    endStorm();
  } else if (!ending) {
    return;
  } else if (ending.type === "keydown" && event.key === ending.key) {
    swallow(event);
  } else if (ending.type === "pointerdown" && event.type === "pointerdown" &&
             inEndingGesture(event)) {
    swallow(event);
    ending.down.add(event.pointerId);
  } else {
    ending = null;
  }
}

function inEndingGesture(event) {
  return ending.down.size > 0 || event.timeStamp - ending.upAt < kGestureOver;
}

function onPointerUp(event) {
  if (!ending || ending.type !== "pointerdown") return;
  ending.down.delete(event.pointerId);
  if (ending.down.size === 0) ending.upAt = event.timeStamp;
  swallow(event);
}

function onInputAfterEnding(event) {
  if (!ending) return;
  if (ending.type === "pointerdown") {
    if (event.type === "click" && inEndingGesture(event)) swallow(event);
  } else if (event.type === "click") {
    swallow(event);
    ending = null;
  } else if (event.key === ending.key) {
    swallow(event);
    ending = null;
  }
}

function swallow(event) {
  event.preventDefault();
  event.stopPropagation();
}

function onFullScreenChange() {
  if (storm && storm.fullScreen && !document.fullscreenElement) endStorm();
}

function endStorm() {
  cancelAnimationFrame(storm.frame);
  _orvane_stop();
  const wasFullScreen = storm.fullScreen;
  storm = null;
  letScreenSleep();
  document.body.classList.remove("storming");
  if (wasFullScreen && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  goButton.focus();
}
