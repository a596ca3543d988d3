// The benchmark's additions to the page's module: the same storm's copies written down ahead
// of time, to be done again without the storm's decisions (the bare loop), in WebAssembly or,
// by the page, on a canvas.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/random.h"
#include "web/core/storm_frames.h"

namespace {

using orvane::web::Picture;

enum Kind : std::int32_t { kBlock, kSnapshot, kAll };

// One copy onto Display: from Display itself (kBlock) or from Master (kSnapshot, kAll).
struct Copy {
  std::int32_t kind, x, y, width, height, srcX, srcY;
};

std::vector<Copy> copies;
std::vector<std::int32_t> frameEnds;  // index past each frame's last copy
std::optional<orvane::ScopedClock> fixedClock;
std::optional<orvane::LcgRandom> generator;
std::optional<orvane::ScopedRandom> useGenerator;

orvane::TimeOfDay Noon() {
  return orvane::TimeOfDay{12, 0, 0, 0};
}

}  // namespace

extern "C" {

// The next storm starts as the last one did: a new generator seeded from the same time, so
// that a recorded storm and the page's own run make the same copies.
EMSCRIPTEN_KEEPALIVE void orvane_bench_same_seed() {
  useGenerator.reset();
  generator.emplace();
  useGenerator.emplace(*generator);
  if (!fixedClock) fixedClock.emplace(&Noon);
}

// Records the copies of frames frames of a width x height storm, cut into frames as the page
// cuts them. Returns the copies' table: frames' ends, then the copies, 7 numbers each.
EMSCRIPTEN_KEEPALIVE const std::int32_t* orvane_bench_record(int width, int height, int frames) {
  namespace storm = orvane::storm;
  copies.clear();
  frameEnds.clear();
  storm::Storm state;
  state.ScreenW = static_cast<orvane::Integer>(width);
  state.ScreenH = static_cast<orvane::Integer>(height);
  storm::StartStorm(state);
  // The page's batch while it has not seen the browser's pace, as for frames a second apart.
  storm::FrameCounter counter(storm::BatchFor(
      storm::PassesPerFrameAtDefaultPace(orvane::web::kAssumedFrameMicros), state.ScreenW));
  for (int f = 0; f < frames; ++f) {
    for (;;) {
      const storm::PassDrawing d = storm::StormPass(state);
      if (const auto& s = d.snapshot)
        copies.push_back({kSnapshot, s->x, s->y, s->width, s->height, 0, 0});
      if (const auto& b = d.block)
        copies.push_back({kBlock, b->x, b->y, b->width, b->height, b->srcX, b->srcY});
      if (d.sweepEnded) copies.push_back({kAll, 0, 0, width, height, 0, 0});
      storm::CountPass(state);
      if (counter.EndsFrame(d)) break;
    }
    frameEnds.push_back(static_cast<std::int32_t>(copies.size()));
  }
  return frameEnds.data();
}

EMSCRIPTEN_KEEPALIVE const Copy* orvane_bench_copies() {
  return copies.data();
}

// A picture of its own for the bare loop: master's copy, where it does its copies.
EMSCRIPTEN_KEEPALIVE std::uint32_t* orvane_bench_picture(const std::uint32_t* masterPixels,
                                                         int width, int height) {
  static std::vector<std::uint32_t> pixels;
  pixels.assign(masterPixels, masterPixels + static_cast<std::size_t>(width) * height);
  return pixels.data();
}

// The bare loop: the copies of recorded frame f, onto displayPixels from itself and from
// masterPixels.
EMSCRIPTEN_KEEPALIVE void orvane_bench_replay(std::uint32_t* displayPixels,
                                              std::uint32_t* masterPixels, int width, int height,
                                              int f) {
  const Picture display{displayPixels, width, height};
  const Picture master{masterPixels, width, height};
  const std::int32_t first = f == 0 ? 0 : frameEnds[f - 1];
  for (std::int32_t i = first; i < frameEnds[f]; ++i) {
    const Copy& c = copies[i];
    const Picture source = c.kind == kBlock ? display : master;
    orvane::web::CopyPixels(display, c.x, c.y, c.width, c.height, source, c.srcX, c.srcY);
  }
}

}  // extern "C"
