// Where a run of passes is cut into frames. At the end of a frame the drawing so far is handed to
// the X server; without a delay the next frame is drawn while the server carries out this one.
#pragma once

#include "saver/storm.h"

namespace orvane::hack {

// A frame's worth of copying without a delay: 256 of the storm's blocks, a few milliseconds of
// the server's work; the hand-over costs next to nothing at that size.
inline constexpr long kFramePixels = 256L * 128 * 128;

enum class FrameEnd {
  None,       // the pass belongs to the frame being drawn
  Handover,   // hand the frame over, and go on
  Completed,  // hand it over and wait until the server has carried it out
};

// Pixels of a w x h copy to (x, y) that land inside a width x height window.
long VisiblePixels(Integer x, Integer y, Integer w, Integer h, Integer width, Integer height);

class FramePacer {
 public:
  explicit FramePacer(long delayMicros) : delayMicros_(delayMicros) {}

  // After a pass's copies: with a delay every pass is a frame of its own, on the screen before
  // the pause; the clean snapshot at the end of a sweep is on the screen for the whole 100 ms.
  // A frame of the sweep is waited for too: its few snapshot copies are so much more work for
  // the server than for the program that the wait costs nothing, and the small send buffer,
  // which counts requests, not their work, would let the program run far ahead of them.
  FrameEnd AfterPass(const saver::PassDrawing& drawing, Integer width, Integer height);

  long delayMicros() const { return delayMicros_; }

 private:
  long delayMicros_;
  long pixels_ = 0;        // copied since the last frame ended
  bool sweeping_ = false;  // the snapshot was copied since the last frame ended
};

}  // namespace orvane::hack
