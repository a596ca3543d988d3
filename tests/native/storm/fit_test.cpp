// How a picture is fitted to a screen (storm/fit.h): covered, its aspect kept, centred. Each
// expected part worked out by hand below.
#include <gtest/gtest.h>

#include "storm/fit.h"

namespace orvane::storm {
namespace {

TEST(FitPicture, CoversTheScreenKeepingTheAspectCentred) {
  struct Case {
    const char* name;
    int pictureW, pictureH, screenW, screenH;
    PictureRect part;
  };
  const Case cases[] = {
      {"the screen's size: 1:1", 1024, 768, 1024, 768, {0, 0, 1024, 768}},
      {"the screen's aspect, smaller: the whole picture", 320, 240, 640, 480, {0, 0, 320, 240}},
      {"the screen's aspect, larger", 2048, 1536, 1024, 768, {0, 0, 2048, 1536}},
      // 1024 x 1080 / 768 = 1440 of the width; (1920 - 1440) / 2 = 240 off each side.
      {"a wide picture on a 4:3 screen", 1920, 1080, 1024, 768, {240, 0, 1440, 1080}},
      // 1080 x 450 / 1920 = 253.125 rows, 253; (262 - 253) / 2 = 4.5, 4 rows above.
      {"the photograph on a 16:9 screen", 450, 262, 1920, 1080, {0, 4, 450, 253}},
      // 480 x 320 / 644 = 238.51 rows, 239; (240 - 239) / 2 = 0.5, 0 above.
      {"a 4:3 window on a slightly wider one", 320, 240, 644, 480, {0, 0, 320, 239}},
      // 600 x 100 / 800 = 75 rows; (400 - 75) / 2 = 162.5, 162 above.
      {"upright on a landscape screen", 100, 400, 800, 600, {0, 162, 100, 75}},
      // 4 x 3 / 4 = 3 columns; (5 - 3) / 2 = 1 off the left.
      {"a square screen", 5, 3, 4, 4, {1, 0, 3, 3}},
      // 5 x 2 / 4 = 2.5 columns: the half up, 3; (4 - 3) / 2 = 0.5, 0 off the left.
      {"half a column rounded up", 4, 2, 5, 4, {0, 0, 3, 2}},
      // 5 x 4 / 8 = 2.5 rows: 3; (8 - 3) / 2 = 2.5, 2 above.
      {"half a row rounded up", 4, 8, 8, 5, {0, 2, 4, 3}},
      // 1 x 1 / 1000 rounds to 0 rows: at least 1; (1000 - 1) / 2 = 499 above.
      {"never less than a pixel", 1, 1000, 1000, 1, {0, 499, 1, 1}},
      {"a one-pixel screen of the picture's aspect: all of it", 3, 3, 1, 1, {0, 0, 3, 3}},
      // Nothing for any side of no length, which the aspect's sums would take for a part of a
      // pixel (no height, say: a one-row strip across the picture's middle).
      {"a screen of no width", 640, 480, 0, 480, {}},
      {"a screen of no height", 640, 480, 640, 0, {}},
      {"a picture of no width", 0, 480, 640, 480, {}},
      {"a picture of no height", 640, 0, 640, 480, {}},
      {"a screen of a negative height", 640, 480, 640, -1, {}},
      {"a picture of a negative width", -1, 480, 640, 480, {}},
      {"a picture of a negative height", 640, -1, 640, 480, {}},
      {"a screen of a negative width", 640, 480, -1, 480, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.pictureW, c.pictureH, c.screenW, c.screenH), c.part) << c.name;
  }
}

}  // namespace
}  // namespace orvane::storm
