// The storm as the page runs it: the saver's own passes (saver/storm.h) on pictures in memory,
// a batch of them per animation frame of the browser at orvane's default pace
// (saver/frame_batch.h). The page shows Display after each frame.
#pragma once

#include "saver/frame_batch.h"
#include "saver/storm.h"
#include "web/core/pixels.h"
#include "web/core/refresh_interval.h"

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

  const saver::Storm& storm() const { return storm_; }
  // The batch of the last frame.
  saver::FrameBatch batch() const { return batch_; }

 private:
  // endsFrame: the pass is its frame's last, whose Display the page shows.
  void Draw(const saver::PassDrawing& drawing, bool endsFrame);

  Picture display_;
  Picture master_;
  saver::Storm storm_;
  RefreshInterval refresh_;
  saver::FrameBatch batch_{};
  double resumeAt_ = 0;  // frame time of the end of the pause after a sweep
  bool pausing_ = false;
};

}  // namespace orvane::web
