#include "web/core/storm_frames.h"

#include "core/steps.h"

namespace orvane::web {

StormFrames::StormFrames(Picture display, Picture master) : display_(display), master_(master) {
  Step([&] { storm_.ScreenW = ToInteger(Long{display.width}); });
  Step([&] { storm_.ScreenH = ToInteger(Long{display.height}); });
}

void StormFrames::Start() {
  copies_.Forget();
  CopyAll(display_, master_);
  storm::StartStorm(storm_);
}

int StormFrames::Frame(double now) {
  refresh_.Observe(now);
  // Every frame starts a count of its own: the browser's frame rate may have changed.
  batch_ = storm::BatchFor(storm::PassesPerFrameAtDefaultPace(refresh_.Micros()), storm_.ScreenW);
  counter_ = storm::FrameCounter(batch_);
  if (pausing_) {
    if (now < resumeAt_) return 0;
    pausing_ = false;
  }
  now_ = now;
  frameEnded_ = false;
  int passes = 0;
  while (storm_.Running == True && !frameEnded_) {
    storm::DrawPass(storm_, *this);
    ++passes;
  }
  return passes;
}

void StormFrames::Stop() {
  storm_.Running = False;
}

void StormFrames::ShowClean() {
  copies_.Forget();
  CopyAll(display_, master_);
}

// The page shows Display once the frame has ended: its copies whole there.
bool StormFrames::EndFrame(const storm::PassDrawing& drawing) {
  frameEnded_ = counter_.EndsFrame(drawing);
  if (frameEnded_) copies_.MakeWhole();
  return frameEnded_;
}

// No pass runs in the frames until the pause is over.
void StormFrames::Pause(long micros) {
  pausing_ = true;
  resumeAt_ = now_ + static_cast<double>(micros) / 1000;
}

}  // namespace orvane::web
