#include "hack/pacing/frame_pacer.h"

namespace orvane::hack {

FramePacer::FramePacer(long delayMicros, int passesPerFrame, Integer screenW)
    : delayMicros_(delayMicros),
      passesPerFrame_(passesPerFrame),
      counter_(storm::BatchFor(passesPerFrame, screenW)) {}

void FramePacer::Resize(Integer screenW) {
  counter_ = storm::FrameCounter(storm::BatchFor(passesPerFrame_, screenW));
  sweeping_ = false;
}

FrameEnd FramePacer::AfterPass(const storm::PassDrawing& drawing) {
  if (drawing.snapshot) sweeping_ = true;
  if (!counter_.EndsFrame(drawing)) return FrameEnd::None;
  const bool wait = delayMicros_ > 0 || sweeping_ || drawing.sweepEnded;
  sweeping_ = false;
  return wait ? FrameEnd::Completed : FrameEnd::Handover;
}

}  // namespace orvane::hack
