#include <gtest/gtest.h>

#include "fake_platform.h"
#include "settings/zoom_origin.h"
#include "shared/shared_module.h"

namespace orvane::settings {
namespace {

using testing::FakePlatform;

TEST(ZoomOrigin, TakenFromTheCursorWithTheIntegerRule) {
  struct Case {
    Point cursor;
    bool fails;
    Integer x, y;  // starting from (11, 22)
  };
  const Case cases[] = {
      {{100, 200}, false, 100, 200},
      {{-5, 32767}, false, -5, 32767},
      {{40000, 200}, false, 11, 200},   // x does not fit: that one assignment is skipped
      {{100, -32769}, false, 100, 22},  // so is y
      {{70000, 70000}, false, 11, 22},
      {{100, 200}, true, 0, 0},  // a failed read gives the top-left corner
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.cursor = c.cursor;
    fake.cursorFails = c.fails;
    ScopedPlatform use(fake);
    Zoph_B::ZoomOriginX = 11;
    Zoph_B::ZoomOriginY = 22;
    TakeZoomOrigin();
    EXPECT_EQ(Zoph_B::ZoomOriginX, c.x) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(Zoph_B::ZoomOriginY, c.y) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(fake.CallsTo("GetCursorPos").size(), 1u);
  }
  Zoph_B::ZoomOriginX = 0;
  Zoph_B::ZoomOriginY = 0;
}

TEST(ZoomOrigin, TheZoomsUseThePointTakenAtLoad) {
  FakePlatform fake;
  fake.cursor = {300, 400};
  fake.windowRect = [](Long, Rect* r) {
    *r = Rect{10, 20, 500, 380};
    return 1;
  };
  ScopedPlatform use(fake);
  TakeZoomOrigin();
  fake.cursor = {1, 2};  // the mouse moves on; the closing zoom still returns to (300, 400)
  Zoph_B::ZoomOpen(77);
  Zoph_B::ZoomClose(77);
  const auto zooms = fake.CallsTo("DrawAnimatedRects");
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_EQ(zooms[0], "DrawAnimatedRects(77, 3, (300 400 300 400), (10 20 500 380))");
  EXPECT_EQ(zooms[1], "DrawAnimatedRects(77, 3, (10 20 500 380), (300 400 300 400))");
  Zoph_B::ZoomOriginX = 0;
  Zoph_B::ZoomOriginY = 0;
}

}  // namespace
}  // namespace orvane::settings
