#include "storm/memory/storm_frames.h"

#include "core/steps.h"

namespace orvane::storm {

StormFrames::StormFrames(Picture display, Picture master) : display_(display), master_(master) {
  Step([&] { storm_.ScreenW = ToInteger(Long{display.width}); });
  Step([&] { storm_.ScreenH = ToInteger(Long{display.height}); });
}

void StormFrames::Start() {
  copies_.ShowClean();
  StartStorm(storm_);
}

int StormFrames::Frame(double now) {
  refresh_.Observe(now);
  // Every frame starts a count of its own: the browser's frame rate may have changed.
  batch_ = BatchFor(PassesPerFrameAtDefaultPace(refresh_.Micros()), storm_.ScreenW);
  counter_ = FrameCounter(batch_);
  if (pausing_) {
    if (now < resumeAt_) return 0;
    pausing_ = false;
  }
  now_ = now;
  frameEnded_ = false;
  int passes = 0;
  while (storm_.Running == True && !frameEnded_) {
    DrawPass(storm_, copies_, *this);
    ++passes;
  }
  return passes;
}

void StormFrames::Stop() {
  storm_.Running = False;
}

// Display is shown once the frame has ended: its copies whole there.
bool StormFrames::EndFrame(const PassDrawing& drawing) {
  frameEnded_ = counter_.EndsFrame(drawing);
  if (frameEnded_) copies_.MakeWhole();
  return frameEnded_;
}

// No pass runs in the frames until the pause is over.
void StormFrames::Pause(long micros) {
  pausing_ = true;
  resumeAt_ = now_ + static_cast<double>(micros) / 1000;
}

}  // namespace orvane::storm
