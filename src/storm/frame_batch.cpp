#include "storm/frame_batch.h"

#include <algorithm>

namespace orvane::storm {
namespace {

long CeilDiv(long a, long b) {
  return (a + b - 1) / b;
}

}  // namespace

FrameBatch BatchFor(int passesPerFrame, Integer screenW) {
  const int scatter = std::clamp(passesPerFrame, 1, kMaxPassesPerFrame);
  const long scatterFrames = CeilDiv(kScatterPasses, scatter);
  const long sweepFrames = CeilDiv(scatterFrames, kScatterFramesPerSweepFrame);
  return {scatter, static_cast<int>(CeilDiv(SweepPasses(screenW), sweepFrames))};
}

int PassesPerFrameAtDefaultPace(long frameMicros) {
  const long passes =
      (kDefaultPassesPerFrame * std::max(0L, frameMicros) + kDefaultFrameDelayMicros / 2) /
      kDefaultFrameDelayMicros;
  return static_cast<int>(std::clamp<long>(passes, 1, kMaxPassesPerFrame));
}

bool FrameCounter::EndsFrame(const PassDrawing& drawing) {
  const long whole = static_cast<long>(batch_.scatter) * batch_.sweep;
  used_ += drawing.snapshot ? batch_.scatter : batch_.sweep;
  if (!drawing.sweepEnded && used_ < whole) return false;
  used_ = 0;
  return true;
}

}  // namespace orvane::storm
