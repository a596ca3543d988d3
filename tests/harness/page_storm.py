"""The page's storm driven from a script in the page itself, for the tools and cases that need
its frames exactly (the proof of frames, the link preview): the module's storm started with the
browser's clock at a time of day, which seeds it, and its frames read from the module's memory.

Each is a script's opening, put before the script that uses it:

    startedAt([hour, minute, second, millisecond]): the storm started at that time of day on
        Master as it is; Display's address
    shownBase64(display, length): Display's first length bytes, as base64
"""

SCRIPT = """
function startedAt([hour, minute, second, millisecond]) {
  const start = new Date();
  start.setHours(hour, minute, second, millisecond);
  const clock = Date.now;
  Date.now = () => start.getTime();
  try {
    return _orvane_start();
  } finally {
    Date.now = clock;
  }
}
function shownBase64(display, length) {
  const shown = new Uint8Array(wasmMemory.buffer, display, length);
  let text = "";
  for (let i = 0; i < shown.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, shown.subarray(i, i + 0x8000));
  }
  return btoa(text);
}
"""


def rgb_of_rgba(data):
    """Packed red, green, blue of the module's red, green, blue, alpha bytes."""
    rgb = bytearray(len(data) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = data[0::4], data[1::4], data[2::4]
    return bytes(rgb)
