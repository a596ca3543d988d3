/*
 * Follows a geometry text to the window it describes. ParseGeometry yields a size, a position or
 * both, and nothing for a text it refuses; PlaceWindow combines that result with the screen's
 * size. A missing size becomes the screen's, a missing position the top left corner.
 */
#include <gtest/gtest.h>

#include "hack/options/geometry.h"

namespace orvane::hack {
namespace {

TEST(Geometry, ReadAsXParseGeometryReadsIt) {
  struct Case {
    const char* text;
    Geometry geometry;
  };
  // The offsets are kept without their sign, and the two flags say whether they count from the
  // right and bottom edges. Without the flags -0 and +0 would be the same.
  const Case cases[] = {
      {"640x480", {640, 480, {}, {}, false, false}},
      {"640X480", {640, 480, {}, {}, false, false}},
      {"=640x480", {640, 480, {}, {}, false, false}},
      {"640x480+10+20", {640, 480, 10, 20, false, false}},
      {"640x480-10+20", {640, 480, 10, 20, true, false}},
      {"640x480+10-0", {640, 480, 10, 0, false, true}},  // -0 is the bottom edge
      {"+5+6", {{}, {}, 5, 6, false, false}},
      {"-0-0", {{}, {}, 0, 0, true, true}},
      {"32767x1", {32767, 1, {}, {}, false, false}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseGeometry(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, c.geometry) << c.text;
  }
  // An offset needs both its parts, a side of 0 is refused, and nothing may follow or stand
  // between the parts.
  for (const char* bad :
       {"", "=", "640", "640x", "x480", "0x480", "640x0", "640x480+10", "640x480+", "+10",
        "640x480+10+20+30", "640x480x2", "32768x10", "640 x 480", "+-1+2", "640x480+a+2"}) {
    EXPECT_FALSE(ParseGeometry(bad)) << bad;
  }
}

TEST(Geometry, WhereTheWindowGoes) {
  const auto place = [](const char* text) { return PlaceWindow(ParseGeometry(text), 1024, 768); };
  EXPECT_EQ(PlaceWindow(std::nullopt, 1024, 768), (Placement{0, 0, 1024, 768}));
  EXPECT_EQ(place("640x480"), (Placement{0, 0, 640, 480}));
  EXPECT_EQ(place("640x480+10+20"), (Placement{10, 20, 640, 480}));
  EXPECT_EQ(place("640x480-10-20"), (Placement{1024 - 640 - 10, 768 - 480 - 20, 640, 480}));
  EXPECT_EQ(place("640x480-0-0"), (Placement{384, 288, 640, 480}));
  EXPECT_EQ(place("+100+50"), (Placement{100, 50, 1024, 768}));  // a place alone: the screen's size
  // 1024 - 2000 - 0 = -976: the right edges meet and the left one lies off the screen.
  EXPECT_EQ(place("2000x100-0+0"), (Placement{-976, 0, 2000, 100}));  // wider than the screen
}

}  // namespace
}  // namespace orvane::hack
