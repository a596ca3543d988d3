#include "web/core/storm_frames.h"

#include "core/steps.h"
#include "web/core/sweep_copies.h"

namespace orvane::web {

StormFrames::StormFrames(Picture display, Picture master) : display_(display), master_(master) {
  Step([&] { storm_.ScreenW = ToInteger(Long{display.width}); });
  Step([&] { storm_.ScreenH = ToInteger(Long{display.height}); });
}

void StormFrames::Start() {
  CopyAll(display_, master_);
  saver::StartStorm(storm_);
}

int StormFrames::Frame(double now) {
  refresh_.Observe(now);
  // Every frame starts a count of its own: the browser's frame rate may have changed.
  batch_ = saver::BatchFor(saver::PassesPerFrameAtDefaultPace(refresh_.Micros()), storm_.ScreenW);
  saver::FrameCounter counter(batch_);
  if (pausing_) {
    if (now < resumeAt_) return 0;
    pausing_ = false;
  }
  int passes = 0;
  while (storm_.Running == True) {
    const saver::PassDrawing drawing = saver::StormPass(storm_);
    const bool endsFrame = counter.EndsFrame(drawing);
    Draw(drawing, endsFrame);
    saver::CountPass(storm_);
    ++passes;
    if (!endsFrame) continue;
    if (drawing.sweepEnded) {
      pausing_ = true;
      resumeAt_ = now + saver::kSweepPauseMilliseconds;
    }
    break;
  }
  return passes;
}

void StormFrames::Stop() {
  storm_.Running = False;
}

void StormFrames::Draw(const saver::PassDrawing& drawing, bool endsFrame) {
  if (const auto& s = drawing.snapshot) {
    if (endsFrame) {
      CopyPixels(display_, s->x, s->y, s->width, s->height, master_, 0, 0);
    } else if (const auto& b = drawing.block) {
      CopySnapshotUnder(display_, *s, master_, *b);
    }
  }
  if (const auto& b = drawing.block) {
    CopyPixels(display_, b->x, b->y, b->width, b->height, display_, b->srcX, b->srcY);
  }
  if (drawing.sweepEnded) CopyAll(display_, master_);
}

}  // namespace orvane::web
