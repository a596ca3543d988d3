#include <gtest/gtest.h>

#include "settings/dialog_position.h"

namespace orvane::settings {
namespace {

TEST(DialogPosition, SpareRoomIsSplitWithTruncatingDivisions) {
  struct Case {
    Single screen, form;
    Long left, top;
  };
  const Case cases[] = {
      {1015, 1000, 7, 5},    // 15 / 2 and 15 / 3, never rounded up
      {1000, 1015, -7, -5},  // a window larger than the screen: toward zero, not down
      {1016, 1000, 8, 5},        {1000.5f, 1000, 0, 0},  // 0.5 rounds to the even 0 before dividing
      {1001.5f, 1000, 1, 0},                             // 1.5 rounds to 2
      {1002.5f, 1000, 1, 0},                             // 2.5 rounds to 2
      {15360, 7245, 4057, 2705}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogLeft(c.screen, c.form), c.left) << c.screen << " - " << c.form;
    EXPECT_EQ(DialogTop(c.screen, c.form), c.top) << c.screen << " - " << c.form;
  }
}

TEST(DialogPosition, TheDifferenceIsASingle) {
  // 16777219 is no Single: the difference rounds to 16777220 before it is halved.
  EXPECT_EQ(DialogLeft(16777220.0f, 1.0f), 8388610);
}

}  // namespace
}  // namespace orvane::settings
