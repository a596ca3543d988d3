// The storm as the page runs it: the saver's own passes (saver/storm.h) on pictures in memory,
// a batch of them per animation frame of the browser. The page shows Display after each frame.
#pragma once

#include "saver/storm.h"
#include "web/core/pixels.h"

namespace orvane::web {

// Passes per animation frame: orvane's default batch.
// TODO: take it from orvane's shared decision under src/saver/ once that has landed.
inline constexpr int kPassesPerFrame = 256;

class StormFrames {
 public:
  // display and master have the same size, at most 32767 pixels each way; master holds the
  // picture to storm.
  StormFrames(Picture display, Picture master);

  // The first frame: Display shows the clean picture. The storm starts from it.
  void Start();

  // One animation frame at now (milliseconds, the browser's frame time): a batch of passes,
  // cut short by the end of a sweep, so that the clean picture is shown alone for the pause
  // that follows it; no pass until the pause is over. Returns the passes run.
  int Frame(double now);

  // Leaving: no pass runs after this.
  void Stop();

  const saver::Storm& storm() const { return storm_; }

 private:
  void Draw(const saver::PassDrawing& drawing);

  Picture display_;
  Picture master_;
  saver::Storm storm_;
  double resumeAt_ = 0;  // frame time of the end of the pause after a sweep
  bool pausing_ = false;
};

}  // namespace orvane::web
