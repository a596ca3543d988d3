// How often a front end that draws in memory is given a frame to draw (the browser's animation
// frames, for the page): the display's refresh interval, the pace that the storm's batches are
// measured against.
#pragma once

#include <array>

namespace orvane::storm {

// Until the frames have shown their pace: 60 frames a second, the common display.
inline constexpr long kAssumedFrameMicros = 16'667;

class RefreshInterval {
 public:
  // At every animation frame, with its time in milliseconds.
  void Observe(double now);

  // The shortest of the last intervals between frames: a frame the browser drops only makes
  // one interval longer. Gaps of a hidden page or a stalled one are left out, and so are
  // intervals shorter than any display's.
  long Micros() const;

 private:
  static constexpr int kRemembered = 32;
  static constexpr double kShortestMilliseconds = 2;
  static constexpr double kLongestMilliseconds = 250;

  std::array<double, kRemembered> recent_{};
  int count_ = 0;  // intervals remembered, up to kRemembered
  int next_ = 0;   // where the next one goes
  double last_ = 0;
  bool seen_ = false;  // a frame came before
};

}  // namespace orvane::storm
