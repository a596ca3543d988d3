// The storm in frames, for the front ends that draw it frame by frame (orvane on X11, the web
// page): a frame is a batch of passes, then a pause. The Windows saver runs its passes flat out,
// which on these machines makes a whole cycle of scatter and sweep at 1024 x 768 last 3 to 6
// seconds; the default batch and pause keep about that pace, with one processor mostly idle.
#pragma once

#include "storm/storm.h"

namespace orvane::storm {

// XScreenSaver's hacks' usual pause after a frame.
inline constexpr long kDefaultFrameDelayMicros = 10'000;
// 30000 scatter passes in about 313 frames: 3.4 s at the default pause (~92 frames a second).
inline constexpr int kDefaultPassesPerFrame = 96;
// Frames of this many passes hand their drawing over rarely enough that, without a pause, the
// storm runs as fast as without any frames.
inline constexpr int kMaxPassesPerFrame = 1000;
// A sweep lasts a third as many frames as a scatter phase, so it crosses any screen in about the
// same time (a second at the defaults): its passes per frame follow the screen's width.
inline constexpr int kScatterFramesPerSweepFrame = 3;

// Passes per frame in each phase.
struct FrameBatch {
  int scatter = kDefaultPassesPerFrame;
  int sweep = 1;
  friend bool operator==(const FrameBatch&, const FrameBatch&) = default;
};

// The batches for a screen screenW pixels wide, with passesPerFrame (1 to kMaxPassesPerFrame)
// scatter passes a frame.
FrameBatch BatchFor(int passesPerFrame, Integer screenW);

// The passes per frame that keep the default pace (kDefaultPassesPerFrame every
// kDefaultFrameDelayMicros) for a front end whose frames come every frameMicros, such as a
// browser's animation frames.
int PassesPerFrameAtDefaultPace(long frameMicros);

// Tells where frames end in a run of passes. A pass takes its share of a frame: 1/scatter in the
// scatter phase, 1/sweep in the sweep phase, so that a frame across the change of phase is one
// frame's worth of both. The pass that ends a sweep ends its frame too: the clean picture is
// shown during the pause that follows.
class FrameCounter {
 public:
  explicit FrameCounter(FrameBatch batch) : batch_(batch) {}

  // After a pass has drawn: whether the frame ends with it.
  bool EndsFrame(const PassDrawing& drawing);

  const FrameBatch& batch() const { return batch_; }

 private:
  FrameBatch batch_;
  long used_ = 0;  // of the frame so far, in units of 1 / (scatter * sweep)
};

}  // namespace orvane::storm
