#include <gtest/gtest.h>

#include <map>

#include "core/steps.h"
#include "fake_platform.h"
#include "saver/screen_size.h"

namespace orvane::saver {
namespace {

using forms::PixelArea;

TEST(ScreenPixels, RoundsBothToLongsThenTruncates) {
  struct Case {
    Single twips, perPixel;
    Integer pixels;
  };
  const Case cases[] = {
      {15360.0f, 15.0f, 1024},   {11520.0f, 15.0f, 768},  // 96 dots per inch
      {12288.0f, 12.0f, 1024},                            // 120
      {10240.0f, 10.0f, 1024},                            // 144
      {15374.0f, 15.0f, 1024},                            // truncated, not rounded
      {15359.5f, 15.0f, 1024},                            // 15360 after rounding to even
      {15358.5f, 15.0f, 1023},                            // 15358 after rounding to even
      {1000.0f, 12.5f, 83},                               // 12.5 rounds to 12
      {1000.0f, 13.5f, 71},                               // 13.5 rounds to 14
      {491505.0f, 15.0f, 32767},                          // the widest screen that fits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenPixels(c.twips, c.perPixel), c.pixels) << c.twips << " / " << c.perPixel;
  }
}

TEST(ScreenPixels, FailsForATooWideScreenOrNoPixelSize) {
  EXPECT_THROW(ScreenPixels(491520.0f, 15.0f), StepFailed);  // 32768 pixels
  EXPECT_THROW(ScreenPixels(15360.0f, 0.4f), StepFailed);    // rounds to a zero divisor
  EXPECT_THROW(ScreenPixels(1e12f, 15.0f), StepFailed);      // not even a Long
}

// What the system reports, as GetSystemMetrics gives it: the virtual screen's corner and size, the
// primary monitor's size and the number of monitors.
struct Report {
  int x, y, width, height, primaryWidth, primaryHeight, monitors;
};

ScreenReport Reported(const Report& r) {
  testing::FakePlatform fake;
  const std::map<int, int> metrics{{kSmXVirtualScreen, r.x},      {kSmYVirtualScreen, r.y},
                                   {kSmCxVirtualScreen, r.width}, {kSmCyVirtualScreen, r.height},
                                   {kSmCxScreen, r.primaryWidth}, {kSmCyScreen, r.primaryHeight},
                                   {kSmCMonitors, r.monitors}};
  fake.systemMetrics = [&](int index) { return metrics.at(index); };
  ScopedPlatform use(fake);
  return ReadScreen();
}

TEST(ScreenToCover, EveryMonitorOrThePrimaryAndNothingWhenTheSystemReportsNone) {
  struct Case {
    const char* name;
    Report report;
    PixelArea covered;
    bool nothing;
  };
  const Case cases[] = {
      {"one monitor", {0, 0, 1024, 768, 1024, 768, 1}, {0, 0, 1024, 768}, false},
      {"a second on the left", {-800, 0, 1824, 768, 1024, 768, 2}, {-800, 0, 1824, 768}, false},
      {"no virtual screen (95, NT 4)", {0, 0, 0, 0, 800, 600, 0}, {0, 0, 800, 600}, false},
      {"a screen of one pixel", {0, 0, 1, 1, 1, 1, 1}, {0, 0, 1, 1}, false},
      {"an empty screen", {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, true},
      {"no height", {0, 0, 0, 0, 1024, 0, 0}, {0, 0, 1024, 0}, true},
      {"no width", {0, 0, 0, 0, 0, 768, 0}, {0, 0, 0, 768}, true},
      // Every output off: no monitor, a primary of 0 x 0 and a 1 x 1 virtual screen far off.
      {"every output off", {-21846, 30000, 1, 1, 0, 0, 0}, {-21846, 30000, 1, 1}, true},
      {"no monitor counted", {0, 0, 1024, 768, 1024, 768, 0}, {0, 0, 1024, 768}, true},
      {"a primary of 0 x 0", {0, 0, 1024, 768, 0, 0, 1}, {0, 0, 1024, 768}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenReport report = Reported(c.report);
    const PixelArea covered = ScreenToCover(report);
    EXPECT_EQ(covered.left, c.covered.left);
    EXPECT_EQ(covered.top, c.covered.top);
    EXPECT_EQ(covered.width, c.covered.width);
    EXPECT_EQ(covered.height, c.covered.height);
    EXPECT_EQ(NothingToCover(report), c.nothing);
  }
}

TEST(ScreenChanged, AnyOtherSizeOrPlaceOrNothingLeftToCover) {
  const PixelArea sideBySide{0, 0, 1824, 768};  // two monitors side by side
  const PixelArea above{0, -768, 1024, 1536};   // the second one above the primary
  struct Case {
    const char* name;
    PixelArea covered;
    Report now;
    bool changed;
  };
  const Case cases[] = {
      {"the same two monitors", sideBySide, {0, 0, 1824, 768, 1024, 768, 2}, false},
      {"another resolution", sideBySide, {0, 0, 1280, 1024, 1280, 1024, 1}, true},
      {"a monitor removed", sideBySide, {0, 0, 1024, 768, 1024, 768, 1}, true},
      {"a monitor added", sideBySide, {0, 0, 2848, 768, 1024, 768, 3}, true},
      {"the second one moved left", sideBySide, {-800, 0, 1824, 768, 1024, 768, 2}, true},
      {"a taller second one", sideBySide, {0, 0, 1824, 1024, 1024, 768, 2}, true},
      {"every output off", sideBySide, {0, 0, 1, 1, 0, 0, 0}, true},
      {"the same two, one above", above, {0, -768, 1024, 1536, 1024, 768, 2}, false},
      // Only the top differs: the same width, height and left.
      {"the one above moved below", above, {0, 0, 1024, 1536, 1024, 768, 2}, true},
      // Only the width differs.
      {"the one above made wider", above, {0, -768, 1280, 1536, 1024, 768, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScreenChanged(c.covered, Reported(c.now)), c.changed);
  }
}

}  // namespace
}  // namespace orvane::saver
