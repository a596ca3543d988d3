#include <gtest/gtest.h>

#include "linux/pacing/rate_meter.h"

namespace orvane::hack {
namespace {

TEST(RateMeter, ReportsOnceASecondWhatHappenedSinceTheLastReport) {
  RateMeter meter(100.0);
  for (int i = 0; i < 500; ++i) meter.Pass();
  for (int i = 0; i < 4; ++i) meter.Frame();
  EXPECT_FALSE(meter.Report(100.999));
  const auto first = meter.Report(102.0);  // two seconds' worth
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->passesPerSecond, 250.0);
  EXPECT_DOUBLE_EQ(first->framesPerSecond, 2.0);

  EXPECT_FALSE(meter.Report(102.5));
  meter.Pass();
  meter.Frame();
  const auto second = meter.Report(103.25);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->passesPerSecond, 0.8);
  EXPECT_DOUBLE_EQ(second->framesPerSecond, 0.8);
}

TEST(RateMeter, OneLineForStderr) {
  EXPECT_EQ(FormatRates({41250.4, 160.26}), "orvane: 41250 passes/s, 160.3 frames/s");
  EXPECT_EQ(FormatRates({0, 0}), "orvane: 0 passes/s, 0.0 frames/s");
}

}  // namespace
}  // namespace orvane::hack
