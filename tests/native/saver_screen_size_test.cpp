#include <gtest/gtest.h>

#include "saver/screen_size.h"
#include "startup/core/steps.h"

namespace orvane::saver {
namespace {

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

}  // namespace
}  // namespace orvane::saver
