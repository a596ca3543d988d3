// The bare page: a canvas over the whole window at device pixels, as the storm's, that shows one
// whole new frame per animation frame and does nothing else. Its frame rate is what the
// display (and the browser's drawing of such a canvas) allows at that size.
const canvas = document.getElementById("bare");
const context = canvas.getContext("2d", { alpha: false });
const ratio = window.devicePixelRatio || 1;
canvas.width = Math.max(1, Math.round(innerWidth * ratio));
canvas.height = Math.max(1, Math.round(innerHeight * ratio));
const image = context.createImageData(canvas.width, canvas.height);
const pixels = new Uint32Array(image.data.buffer);
pixels.fill(0xff806040);
let row = 0;
function frame() {
  // One row changes, so that every frame is a new picture; the whole of it is put.
  pixels.fill(0xff000000 | (row * 2654435761) >>> 8, row * canvas.width, (row + 1) * canvas.width);
  row = (row + 1) % canvas.height;
  context.putImageData(image, 0, 0);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
