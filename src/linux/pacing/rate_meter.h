// Passes and frames per second for --fps, reported about once a second.
#pragma once

#include <optional>
#include <string>

namespace orvane::hack {

struct Rates {
  double passesPerSecond = 0;
  double framesPerSecond = 0;
};

class RateMeter {
 public:
  explicit RateMeter(double startSeconds) : since_(startSeconds) {}

  void Pass() { ++passes_; }
  void Frame() { ++frames_; }

  // The rates since the last report, once at least a second has gone by; the counts start over.
  std::optional<Rates> Report(double nowSeconds);

 private:
  double since_;
  long passes_ = 0;
  long frames_ = 0;
};

// "orvane: 41250 passes/s, 160.2 frames/s"
std::string FormatRates(const Rates& rates);

}  // namespace orvane::hack
