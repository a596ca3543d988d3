// The benchmark's additions to the page's module: the same storm's copies written down ahead
// of time, to be done again without the storm's decisions (the bare loop), in WebAssembly or,
// by the page, on a canvas.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/random.h"
#include "storm/memory/storm_frames.h"
#include "storm/pass.h"

namespace {

using orvane::storm::Picture;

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

// The page's passes with a front end that writes their copies and frames down.
class Recorder {
 public:
  explicit Recorder(orvane::storm::FrameBatch batch) : counter_(batch) {}
  int width = 0, height = 0;

  void CopySnapshot(const orvane::storm::SnapshotCopy& s) {
    copies.push_back({kSnapshot, s.x, s.y, s.width, s.height, 0, 0});
  }
  void CopyBlock(const orvane::storm::BlockCopy& b) {
    copies.push_back({kBlock, b.x, b.y, b.width, b.height, b.srcX, b.srcY});
  }
  void ShowClean() { copies.push_back({kAll, 0, 0, width, height, 0, 0}); }
  bool EndFrame(const orvane::storm::PassDrawing& drawing) {
    if (!counter_.EndsFrame(drawing)) return false;
    frameEnds.push_back(static_cast<std::int32_t>(copies.size()));
    return true;
  }
  long FrameDelayMicros() const { return 0; }
  void Pause(long) {}
  void ReadEvents() {}

 private:
  orvane::storm::FrameCounter counter_;
};
static_assert(orvane::storm::PassSurface<Recorder> && orvane::storm::PassHost<Recorder>);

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
  Recorder recorder(storm::BatchFor(
      storm::PassesPerFrameAtDefaultPace(orvane::storm::kAssumedFrameMicros), state.ScreenW));
  recorder.width = width;
  recorder.height = height;
  while (frameEnds.size() < static_cast<std::size_t>(frames)) storm::DrawPass(state, recorder);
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
    orvane::storm::CopyPixels(display, c.x, c.y, c.width, c.height, source, c.srcX, c.srcY);
  }
}

}  // extern "C"
