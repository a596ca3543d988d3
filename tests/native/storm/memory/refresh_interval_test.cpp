#include <gtest/gtest.h>

#include <vector>

#include "storm/memory/refresh_interval.h"

namespace orvane::storm {
namespace {

long After(const std::vector<double>& times) {
  RefreshInterval refresh;
  for (const double t : times) refresh.Observe(t);
  return refresh.Micros();
}

std::vector<double> Steady(double start, double interval, int frames) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) times.push_back(start + i * interval);
  return times;
}

TEST(RefreshInterval, SixtyFramesASecondUntilTheBrowserHasShownItsPace) {
  EXPECT_EQ(After({}), 16'667);
  EXPECT_EQ(After({1234.5}), 16'667);
  EXPECT_EQ(After({1000, 1000}), 16'667);  // the same frame twice tells nothing
}

TEST(RefreshInterval, TheShortestRecentInterval) {
  struct Case {
    std::vector<double> times;
    long micros;
  };
  std::vector<double> dropped = Steady(0, 1000.0 / 60, 10);
  dropped.push_back(dropped.back() + 2000.0 / 60);  // one frame dropped
  std::vector<double> hidden = Steady(0, 1000.0 / 144, 5);
  hidden.push_back(hidden.back() + 5000);  // the page hidden for 5 s
  hidden.push_back(hidden.back() + 1000.0 / 144);
  std::vector<double> changed = Steady(0, 1000.0 / 120, 10);
  for (const double t : Steady(1000, 1000.0 / 30, 33)) changed.push_back(t);
  const Case cases[] = {
      {Steady(0, 1000.0 / 60, 20), 16'667},
      {Steady(500, 1000.0 / 120, 20), 8'333},
      {dropped, 16'667},
      {hidden, 6'944},
      {{0, 5000, 10000}, 16'667},       // only gaps: no pace seen yet
      {{0, 16.6, 16.7, 33.3}, 16'600},  // no display is that fast
      {changed, 33'333},                // the 120 Hz intervals have gone out of memory
  };
  for (const Case& c : cases) EXPECT_EQ(After(c.times), c.micros) << c.times.size();
}

}  // namespace
}  // namespace orvane::storm
