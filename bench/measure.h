// What the benchmarks measure with: a stopwatch, the median and middle half of repeated runs,
// and how many runs to make.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace orvane::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Spread {
  double median = 0, low = 0, high = 0;  // the middle half lies between low and high
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {Median(values), values[values.size() / 4], values[values.size() * 3 / 4]};
}

// ORVANE_BENCH_QUICK=1, as make test runs the benchmarks: one run of each, so that every figure
// and ratio is still printed, in seconds, only with no spread to speak of.
inline bool Quick() {
  const char* quick = std::getenv("ORVANE_BENCH_QUICK");
  return quick != nullptr && !std::string_view(quick).empty() && std::string_view(quick) != "0";
}

// How many runs to make: full, or quick ones in a quick run.
inline int Runs(int full, int quick) {
  return Quick() ? quick : full;
}

// The progress of a series of rounds, as they end: its label, then each round's figure, ten to
// a line, printed at once whatever the output's buffering; End() (or the end of its scope)
// ends the line.
class ProgressLine {
 public:
  explicit ProgressLine(std::string_view label) : indent_(static_cast<int>(label.size())) {
    std::printf("%.*s", indent_, label.data());
    std::fflush(stdout);
  }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { End(); }

  void Add(double figure) {
    if (count_ > 0 && count_ % 10 == 0) std::printf("\n%*s", indent_, "");
    std::printf(" %.2f", figure);
    std::fflush(stdout);
    ++count_;
  }
  void End() {
    if (ended_) return;
    ended_ = true;
    std::printf("\n");
    std::fflush(stdout);
  }

 private:
  int indent_;
  int count_ = 0;
  bool ended_ = false;
};

}  // namespace orvane::bench
