// A surface without a back buffer repaints each pixel once: the picture where it lies, the
// background colour only around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/repaint_plan.h"

namespace orvane::forms {
namespace {

std::string Text(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::vector<std::string> Texts(const std::vector<Rect>& rects) {
  std::vector<std::string> out;
  for (const Rect& r : rects) out.push_back(Text(r));
  return out;
}

using Strings = std::vector<std::string>;

TEST(RepaintPlan, APictureOverTheWholeAreaIsAllThatIsDrawn) {
  // The saver's Display: the snapshot is as large as the control; a sweep's end repaints it
  // all, an uncovered part repaints a piece.
  for (const Rect area : {Rect{0, 0, 1024, 768}, Rect{300, 200, 500, 350}, Rect{0, 767, 1, 768}}) {
    const RepaintPlan plan = PlanRepaint(area, 1024, 768);
    ASSERT_TRUE(plan.picture.has_value()) << Text(area);
    EXPECT_EQ(*plan.picture, area);
    EXPECT_EQ(Texts(plan.background), Strings{}) << Text(area);
  }
}

TEST(RepaintPlan, TheBackgroundOnlyWhereThePictureIsNot) {
  struct Case {
    Rect area;
    Long pictureWidth, pictureHeight;
    std::string picture;  // empty: no part of the picture
    Strings background;
  };
  const Case cases[] = {
      // The preview's 152 x 112 picture in a 200 x 150 pane.
      {{0, 0, 200, 150}, 152, 112, "0,0-152,112", {"152,0-200,112", "0,112-200,150"}},
      // Only below it, only right of it.
      {{0, 0, 152, 150}, 152, 112, "0,0-152,112", {"0,112-152,150"}},
      {{0, 0, 200, 112}, 152, 112, "0,0-152,112", {"152,0-200,112"}},
      // A piece that straddles the picture's corner.
      {{140, 100, 160, 120}, 152, 112, "140,100-152,112", {"152,100-160,112", "140,112-160,120"}},
      // A piece wholly beside or below the picture, and no picture at all.
      {{160, 0, 200, 50}, 152, 112, "", {"160,0-200,50"}},
      {{0, 120, 50, 150}, 152, 112, "", {"0,120-50,150"}},
      {{0, 0, 200, 150}, 0, 0, "", {"0,0-200,150"}},
      // A picture larger than the area is cut to it.
      {{0, 0, 100, 80}, 152, 112, "0,0-100,80", {}},
      // An empty area draws nothing.
      {{10, 10, 10, 20}, 152, 112, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.area) + " over " + std::to_string(c.pictureWidth) + " x " +
                 std::to_string(c.pictureHeight));
    const RepaintPlan plan = PlanRepaint(c.area, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ(plan.picture ? Text(*plan.picture) : "", c.picture);
    EXPECT_EQ(Texts(plan.background), c.background);
  }
}

TEST(RepaintPlan, EveryPixelOfTheAreaExactlyOnce) {
  const Rect areas[] = {{0, 0, 40, 30}, {5, 3, 37, 29}, {-4, -6, 12, 9}, {20, 0, 40, 30}};
  const Long sizes[][2] = {{40, 30}, {25, 30}, {40, 12}, {25, 12}, {0, 0}, {60, 50}};
  for (const Rect& area : areas) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(Text(area) + " over " + std::to_string(size[0]) + " x " +
                   std::to_string(size[1]));
      const RepaintPlan plan = PlanRepaint(area, size[0], size[1]);
      std::vector<Rect> parts = plan.background;
      if (plan.picture) parts.push_back(*plan.picture);
      for (Long y = area.top; y < area.bottom; ++y) {
        for (Long x = area.left; x < area.right; ++x) {
          int writes = 0;
          for (const Rect& r : parts) {
            writes += (x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? 1 : 0;
          }
          ASSERT_EQ(writes, 1) << x << "," << y;
          const bool onPicture = x >= 0 && y >= 0 && x < size[0] && y < size[1];
          const bool fromPicture = plan.picture && x >= plan.picture->left &&
                                   x < plan.picture->right && y >= plan.picture->top &&
                                   y < plan.picture->bottom;
          ASSERT_EQ(fromPicture, onPicture) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane::forms
