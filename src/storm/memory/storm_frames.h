// The storm driven by frames, for a front end that draws in memory (the page, in the browser's
// animation frames): the storm's own passes (storm/storm.h) on pictures in memory, a batch of
// them per frame at orvane's default pace (storm/frame_batch.h). The front end shows Display
// after each frame.
#pragma once

#include "storm/frame_batch.h"
#include "storm/front_end.h"
#include "storm/memory/pixels.h"
#include "storm/memory/refresh_interval.h"
#include "storm/memory/sweep_copies.h"
#include "storm/pass.h"
#include "storm/storm.h"

namespace orvane::storm {

class StormFrames {
 public:
  // display and master have the same size, at most 32767 pixels each way; master holds the
  // picture to storm.
  StormFrames(Picture display, Picture master);

  // The first frame: Display shows the clean picture. The storm starts from it.
  void Start();

  // One frame at now (milliseconds, the frame's time): a batch of passes, as many as keep
  // orvane's default pace at the frames' rate; the end of a sweep ends
  // its frame, so that the clean picture is shown alone for the pause that follows it, and no
  // pass runs until the pause is over. Returns the passes run.
  int Frame(double now);

  // Leaving: no pass runs after this.
  void Stop();

  const Storm& storm() const { return storm_; }
  // The batch of the last frame.
  FrameBatch batch() const { return batch_; }

 private:
  // The pass's host (storm/front_end.h), over its surface in memory (SweepCopies): frames of the
  // batch, the copies made whole at each frame's end; the pause after a sweep as frames without
  // passes. Whoever calls Frame paces the frames and delivers the events between them.
  friend struct PassAccess;
  bool EndFrame(const PassDrawing& drawing);
  long FrameDelayMicros() const { return 0; }
  void Pause(long micros);
  void ReadEvents() {}

  Picture display_;
  Picture master_;
  SweepCopies copies_{display_, master_};
  Storm storm_;
  RefreshInterval refresh_;
  FrameBatch batch_{};
  FrameCounter counter_{batch_};  // of the frame being run
  bool frameEnded_ = false;
  double now_ = 0;       // the frame being run's time
  double resumeAt_ = 0;  // frame time of the end of the pause after a sweep
  bool pausing_ = false;
};

static_assert(PassHost<StormFrames>);

}  // namespace orvane::storm
