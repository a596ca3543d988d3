#include "web/core/storm_frames.h"

#include "core/steps.h"

namespace orvane::web {

StormFrames::StormFrames(Picture display, Picture master) : display_(display), master_(master) {
  Step([&] { storm_.ScreenW = ToInteger(Long{display.width}); });
  Step([&] { storm_.ScreenH = ToInteger(Long{display.height}); });
}

void StormFrames::Start() {
  CopyAll(display_, master_);
  storm::StartStorm(storm_);
}

int StormFrames::Frame(double now) {
  refresh_.Observe(now);
  // Every frame starts a count of its own: the browser's frame rate may have changed.
  batch_ = storm::BatchFor(storm::PassesPerFrameAtDefaultPace(refresh_.Micros()), storm_.ScreenW);
  storm::FrameCounter counter(batch_);
  if (pausing_) {
    if (now < resumeAt_) return 0;
    pausing_ = false;
  }
  int passes = 0;
  while (storm_.Running == True) {
    const storm::PassDrawing drawing = storm::StormPass(storm_);
    Draw(drawing);
    storm::CountPass(storm_);
    ++passes;
    if (!counter.EndsFrame(drawing)) continue;
    if (drawing.sweepEnded) {
      pausing_ = true;
      resumeAt_ = now + storm::kSweepPauseMilliseconds;
    }
    break;
  }
  return passes;
}

void StormFrames::Stop() {
  storm_.Running = False;
}

void StormFrames::Draw(const storm::PassDrawing& drawing) {
  if (const auto& s = drawing.snapshot) {
    CopyPixels(display_, s->x, s->y, s->width, s->height, master_, 0, 0);
  }
  if (const auto& b = drawing.block) {
    CopyPixels(display_, b->x, b->y, b->width, b->height, display_, b->srcX, b->srcY);
  }
  if (drawing.sweepEnded) CopyAll(display_, master_);
}

}  // namespace orvane::web
