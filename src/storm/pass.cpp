#include "storm/pass.h"

namespace orvane::storm {

long PauseAfterFrameMicros(const PassDrawing& drawing, long frameDelayMicros) {
  return drawing.sweepEnded ? kSweepPauseMilliseconds * 1000L : frameDelayMicros;
}

}  // namespace orvane::storm
