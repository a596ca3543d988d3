// The page's WebAssembly module: the storm on two pictures in the module's memory. The page
// fills Master with the picture, shows Display after every animation frame and ends the
// storm on a key or a click.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "storm/fit.h"
#include "storm/memory/storm_frames.h"

namespace {

using orvane::storm::Picture;

// The largest picture the storm's 16-bit screen size holds.
constexpr int kLargestSide = 32767;

std::uint32_t* buffer = nullptr;  // Display, then Master, in one allocation
Picture display, master;
std::optional<orvane::storm::StormFrames> storm;
orvane::storm::PictureRect fitted;

}  // namespace

extern "C" {

// Makes room for a width x height storm and returns Master's pixels for the page to fill, or
// null when the size is out of range or the memory cannot be had.
EMSCRIPTEN_KEEPALIVE std::uint32_t* orvane_picture(int width, int height) {
  storm.reset();
  std::free(buffer);
  buffer = nullptr;
  display = master = Picture{};
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return nullptr;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  buffer = static_cast<std::uint32_t*>(std::malloc(count * 2 * sizeof(std::uint32_t)));
  if (buffer == nullptr) return nullptr;
  display = Picture{buffer, width, height};
  master = Picture{buffer + count, width, height};
  return master.pixels;
}

// Display shows the clean picture; the storm starts from it. Returns Display's pixels.
EMSCRIPTEN_KEEPALIVE std::uint32_t* orvane_start() {
  if (buffer == nullptr) return nullptr;
  storm.emplace(display, master);
  storm->Start();
  return display.pixels;
}

// One animation frame at the browser's frame time; returns the passes run.
EMSCRIPTEN_KEEPALIVE int orvane_frame(double now) {
  return storm ? storm->Frame(now) : 0;
}

// The part of a pictureW x pictureH picture that the page scales over the whole of a width x
// height storm, as every front end fits a picture: x, y, width and height, four int32s.
EMSCRIPTEN_KEEPALIVE const orvane::storm::PictureRect* orvane_fit(int pictureW, int pictureH,
                                                                  int width, int height) {
  fitted = orvane::storm::FitPicture(pictureW, pictureH, width, height);
  return &fitted;
}

EMSCRIPTEN_KEEPALIVE void orvane_stop() {
  if (storm) storm->Stop();
}

}  // extern "C"
