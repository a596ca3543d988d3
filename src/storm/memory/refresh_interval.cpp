#include "storm/memory/refresh_interval.h"

#include <algorithm>
#include <cmath>

namespace orvane::storm {

void RefreshInterval::Observe(double now) {
  const double interval = now - last_;
  if (seen_ && interval >= kShortestMilliseconds && interval <= kLongestMilliseconds) {
    recent_[next_] = interval;
    next_ = (next_ + 1) % kRemembered;
    count_ = std::min(count_ + 1, kRemembered);
  }
  last_ = now;
  seen_ = true;
}

long RefreshInterval::Micros() const {
  if (count_ == 0) return kAssumedFrameMicros;
  const double shortest = *std::min_element(recent_.begin(), recent_.begin() + count_);
  return std::lround(shortest * 1000);
}

}  // namespace orvane::storm
