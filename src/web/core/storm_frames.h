// The storm as the page runs it: the storm's own passes (storm/storm.h) on pictures in memory,
// a batch of them per animation frame of the browser at orvane's default pace
// (storm/frame_batch.h). The page shows Display after each frame.
#pragma once

#include "storm/frame_batch.h"
#include "storm/pass.h"
#include "storm/storm.h"
#include "web/core/pixels.h"
#include "web/core/refresh_interval.h"
#include "web/core/sweep_copies.h"

namespace orvane::web {

class StormFrames {
 public:
  // display and master have the same size, at most 32767 pixels each way; master holds the
  // picture to storm.
  StormFrames(Picture display, Picture master);

  // The first frame: Display shows the clean picture. The storm starts from it.
  void Start();

  // One animation frame at now (milliseconds, the browser's frame time): a batch of passes,
  // as many as keep orvane's default pace at the browser's frame rate; the end of a sweep ends
  // its frame, so that the clean picture is shown alone for the pause that follows it, and no
  // pass runs until the pause is over. Returns the passes run.
  int Frame(double now);

  // Leaving: no pass runs after this.
  void Stop();

  const storm::Storm& storm() const { return storm_; }
  // The batch of the last frame.
  storm::FrameBatch batch() const { return batch_; }

 private:
  // The pass's front end: copies between the pictures in memory (pixels.h), a sweep's snapshot
  // copies made whole only where they show by the frame's end (sweep_copies.h); frames of the
  // batch; the pause after a sweep as frames without passes. The browser paces the frames and
  // delivers the events between them.
  friend void storm::DrawPass<>(storm::Storm&, StormFrames&);
  void CopySnapshot(const storm::SnapshotCopy& copy) { copies_.CopySnapshot(copy); }
  void CopyBlock(const storm::BlockCopy& copy) { copies_.CopyBlock(copy); }
  void ShowClean();
  bool EndFrame(const storm::PassDrawing& drawing);
  long FrameDelayMicros() const { return 0; }
  void Pause(long micros);
  void ReadEvents() {}

  Picture display_;
  Picture master_;
  SweepCopies copies_{display_, master_};
  storm::Storm storm_;
  RefreshInterval refresh_;
  storm::FrameBatch batch_{};
  storm::FrameCounter counter_{batch_};  // of the frame being run
  bool frameEnded_ = false;
  double now_ = 0;       // the frame being run's time
  double resumeAt_ = 0;  // frame time of the end of the pause after a sweep
  bool pausing_ = false;
};

}  // namespace orvane::web
