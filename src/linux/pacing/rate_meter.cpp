#include "linux/pacing/rate_meter.h"

#include <cstdio>

namespace orvane::hack {

std::optional<Rates> RateMeter::Report(double nowSeconds) {
  const double elapsed = nowSeconds - since_;
  if (elapsed < 1.0) return std::nullopt;
  const Rates rates{passes_ / elapsed, frames_ / elapsed};
  since_ = nowSeconds;
  passes_ = 0;
  frames_ = 0;
  return rates;
}

std::string FormatRates(const Rates& rates) {
  char text[96];
  std::snprintf(text, sizeof text, "orvane: %.0f passes/s, %.1f frames/s", rates.passesPerSecond,
                rates.framesPerSecond);
  return text;
}

}  // namespace orvane::hack
