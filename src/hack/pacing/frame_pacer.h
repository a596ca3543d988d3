// How a frame of the storm (storm/frame_batch.h: a batch of passes) ends on X: its drawing is
// handed to the X server, and with a delay it is waited for, so that it is on the screen for the
// pause; without one the next frame is drawn while the server carries this one out.
#pragma once

#include "storm/frame_batch.h"
#include "storm/storm.h"

namespace orvane::hack {

enum class FrameEnd {
  None,       // the pass belongs to the frame being drawn
  Handover,   // hand the frame over, and go on
  Completed,  // hand it over and wait until the server has carried it out
};

class FramePacer {
 public:
  FramePacer(long delayMicros, int passesPerFrame, Integer screenW);

  // A window of a new width: the sweep's batch follows it. The frame starts afresh.
  void Resize(Integer screenW);

  // After a pass's copies. The clean picture at the end of a sweep is on the screen for the
  // whole 100 ms pause. Without a delay a frame of the sweep is waited for too: its few snapshot
  // copies are so much more work for the server than for the program that the wait costs
  // nothing, and the small send buffer, which counts requests, not their work, would let the
  // program run far ahead of them.
  FrameEnd AfterPass(const storm::PassDrawing& drawing);

  long delayMicros() const { return delayMicros_; }
  const storm::FrameBatch& batch() const { return counter_.batch(); }

 private:
  long delayMicros_;
  int passesPerFrame_;
  storm::FrameCounter counter_;
  bool sweeping_ = false;  // the snapshot was copied since the last frame ended
};

}  // namespace orvane::hack
