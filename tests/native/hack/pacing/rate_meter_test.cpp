/*
 * Checks how frames and pauses become two figures, their text and the box that shows them; the
 * times are passed in as plain numbers, so no case waits on a real clock.
 */
#include <gtest/gtest.h>

#include "hack/pacing/rate_meter.h"

namespace orvane::hack {
namespace {

TEST(RateMeter, ReportsOnceASecondWhatHappenedSinceTheLastReport) {
  RateMeter meter(100.0);
  for (int i = 0; i < 4; ++i) meter.Frame();
  meter.Paused(1.5);
  EXPECT_FALSE(meter.Report(100.999));
  const auto first = meter.Report(102.0);  // two seconds' worth
  ASSERT_TRUE(first);
  // 4 frames in 2 s give 2.0, and 1.5 s of pause in those 2 s leave a load of 1 - 1.5 / 2 = 0.25.
  EXPECT_DOUBLE_EQ(first->framesPerSecond, 2.0);
  EXPECT_DOUBLE_EQ(first->load, 0.25);

  // A refused report resets nothing: the next still counts from 102.0, so 1 frame in 1.25 s is
  // 0.8.
  EXPECT_FALSE(meter.Report(102.5));
  meter.Frame();
  const auto second = meter.Report(103.25);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->framesPerSecond, 0.8);
  EXPECT_DOUBLE_EQ(second->load, 1.0) << "no pause since the last report";
}

TEST(RateMeter, TheFiguresAsTheOtherHacksShowThem) {
  EXPECT_EQ(FormatRates({81.56, 0.0642}),
            (std::vector<std::string>{"FPS:   81.6", "Load:   6.4%"}));
  EXPECT_EQ(FormatRates({0, 1}), (std::vector<std::string>{"FPS:    0.0", "Load: 100.0%"}));
  // A number wider than its five places lengthens the line and is not cut.
  EXPECT_EQ(FormatRates({1607.94, 0.5}),
            (std::vector<std::string>{"FPS:  1607.9", "Load:  50.0%"}));
}

TEST(RateMeter, TheBoxSitsInTheBottomLeftCorner) {
  const std::vector<std::string> lines{"FPS: 81.6", "Load: 6.4%"};  // 10 wide at most
  // The 6 x 13 "fixed" font: ascent 11, descent 2.
  const TextBox box = BoxFor(lines, 6, 11, 2, 768);
  EXPECT_EQ(box, (TextBox{0, 768 - 34, 10 * 6 + 8, 2 * 13 + 8, 768 - 34 + 4 + 11, 13, 4}));
  // In a window lower than the box it starts at the top.
  EXPECT_EQ(BoxFor(lines, 6, 11, 2, 20).y, 0);
}

}  // namespace
}  // namespace orvane::hack
