// The screen in twips at every scaling that Windows offers, and the saver's and the preview's
// arithmetic over it: whole pixels in, the same whole pixels out.
#include <gtest/gtest.h>

#include <string>

#include "forms/screen_scale.h"
#include "preview/preview_pane.h"
#include "saver/screen_size.h"

namespace orvane::forms {
namespace {

struct Scaling {
  const char* name;
  Long dpi;
  Single twipsPerPixel;  // 1440 / dpi to the nearest whole number
};
const Scaling kScalings[] = {
    {"100 %", 96, 15}, {"125 %", 120, 12}, {"150 %", 144, 10}, {"175 %", 168, 9},
    {"200 %", 192, 8}, {"225 %", 216, 7},  {"250 %", 240, 6},  {"300 %", 288, 5},
};

TEST(TwipsPerPixel, AWholeNumberAtEveryScaling) {
  for (const Scaling& s : kScalings) {
    EXPECT_EQ(TwipsPerPixelAt(s.dpi), s.twipsPerPixel) << s.name;
  }
  EXPECT_EQ(TwipsPerPixelAt(97), 15);   // 14.85
  EXPECT_EQ(TwipsPerPixelAt(110), 13);  // 13.09
  EXPECT_EQ(TwipsPerPixelAt(1440), 1);  // 1
  EXPECT_EQ(TwipsPerPixelAt(4000), 1);  // 0.36: never 0, a divisor
  EXPECT_EQ(TwipsPerPixelAt(0), 15);    // unknown: as at 96
  EXPECT_EQ(TwipsPerPixelAt(-96), 15);
}

TEST(TwipsPerPixel, TheSaverGetsTheScreensPixelsBackAtEveryScaling) {
  const PixelArea screens[] = {{0, 0, 1024, 768},  {0, 0, 1366, 768},  {0, 0, 1920, 1080},
                               {0, 0, 2560, 1600}, {0, 0, 3840, 2160}, {0, 0, 1, 1}};
  for (const Scaling& s : kScalings) {
    const Single perPixel = TwipsPerPixelAt(s.dpi);
    for (const PixelArea& screen : screens) {
      SCOPED_TRACE(std::string(s.name) + " " + std::to_string(screen.width) + " x " +
                   std::to_string(screen.height));
      const TwipsArea twips = AreaInTwips(screen, perPixel, perPixel);
      EXPECT_EQ(saver::ScreenPixels(twips.width, perPixel), screen.width);
      EXPECT_EQ(saver::ScreenPixels(twips.height, perPixel), screen.height);
    }
  }
}

TEST(TwipsPerPixel, ThePreviewPaneKeepsItsHostsSizeAtEveryScaling) {
  for (const Scaling& s : kScalings) {
    const Single perPixel = TwipsPerPixelAt(s.dpi);
    for (const Long side : {152L, 112L, 200L, 333L}) {
      const Integer twips = preview::PaneTwips(40, 40 + side, perPixel);
      EXPECT_EQ(twips, side * static_cast<Long>(perPixel)) << s.name << " " << side;
      EXPECT_EQ(preview::PaneImagePixels(twips, perPixel), static_cast<Single>(side)) << s.name;
    }
  }
}

// Two monitors, the second left of and above the primary one: the corner is negative, and it
// comes back to the same pixels as the size does.
TEST(VirtualScreen, ANegativeCornerInTwipsAndBack) {
  const PixelArea both{-1280, -200, 3200, 1224};
  struct Case {
    Single perPixel;
    TwipsArea twips;
  };
  const Case cases[] = {
      {15, {-19200, -3000, 48000, 18360}},
      {8, {-10240, -1600, 25600, 9792}},
      {7, {-8960, -1400, 22400, 8568}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perPixel);
    const TwipsArea twips = AreaInTwips(both, c.perPixel, c.perPixel);
    EXPECT_EQ(twips, c.twips);
    EXPECT_EQ(saver::ScreenPixels(twips.left, c.perPixel), -1280);
    EXPECT_EQ(saver::ScreenPixels(twips.top, c.perPixel), -200);
    EXPECT_EQ(saver::ScreenPixels(twips.width, c.perPixel), 3200);
    EXPECT_EQ(saver::ScreenPixels(twips.height, c.perPixel), 1224);
  }
  // Each axis with its own scale.
  EXPECT_EQ(AreaInTwips(both, 15, 12), (TwipsArea{-19200, -2400, 48000, 14688}));
}

TEST(VirtualScreen, ThePrimaryMonitorWhereTheSystemKnowsNoVirtualScreen) {
  const PixelArea primary{0, 0, 1024, 768};
  struct Case {
    PixelArea reported, taken;
  };
  const Case cases[] = {
      {{0, 0, 1824, 768}, {0, 0, 1824, 768}},        // a second monitor on the right
      {{-800, 0, 1824, 768}, {-800, 0, 1824, 768}},  // on the left
      {{0, 0, 1024, 768}, {0, 0, 1024, 768}},        // one monitor
      {{0, 0, 0, 0}, {0, 0, 1024, 768}},             // Windows 95, NT 4: no such metric
      {{0, 0, 1824, 0}, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    const PixelArea taken = VirtualScreenOrPrimary(c.reported, primary);
    EXPECT_EQ(taken.left, c.taken.left);
    EXPECT_EQ(taken.top, c.taken.top);
    EXPECT_EQ(taken.width, c.taken.width);
    EXPECT_EQ(taken.height, c.taken.height);
  }
}

}  // namespace
}  // namespace orvane::forms
