// The part of a block copy whose source lies on the drawing (storm/block_copy.h), on a
// 200 x 150 drawing; each part worked out by hand.
#include <gtest/gtest.h>

#include "storm/block_copy.h"

namespace orvane::storm {
namespace {

TEST(SourceWithin, CutsWhatTheCopyWouldTakeFromOffTheDrawing) {
  struct Case {
    const char* name;
    BlockCopy copy;
    std::optional<BlockCopy> part;
  };
  const Case cases[] = {
      {"all on it", {10, 20, 128, 128, 12, 19}, BlockCopy{10, 20, 128, 128, 12, 19}},
      {"only the destination off it: the platform clips that",
       {-7, 23, 128, 128, 0, 22},
       BlockCopy{-7, 23, 128, 128, 0, 22}},
      // 30 rows above the top: the other 98 from row 0, landing 30 rows lower.
      {"above the top, late in a sweep",
       {5, -29, 128, 128, 3, -30},
       BlockCopy{5, 1, 128, 98, 3, 0}},
      // Rows 60 to 187 of 150: 90 of them.
      {"below the bottom, early in a sweep",
       {7, 61, 128, 128, 7, 60},
       BlockCopy{7, 61, 128, 90, 7, 60}},
      {"left of the left edge", {-2, 0, 128, 128, -4, 0}, BlockCopy{2, 0, 124, 128, 0, 0}},
      {"right of the right edge", {105, 5, 128, 128, 100, 5}, BlockCopy{105, 5, 100, 128, 100, 5}},
      {"a corner", {-1, -1, 128, 128, -3, -2}, BlockCopy{2, 1, 125, 126, 0, 0}},
      {"just above the top: nothing", {0, -127, 128, 128, 0, -128}, std::nullopt},
      {"just right of the drawing: nothing", {201, 0, 128, 128, 200, 0}, std::nullopt},
      {"an empty copy", {0, 0, 0, 128, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SourceWithin(c.copy, 200, 150), c.part);
  }
}

}  // namespace
}  // namespace orvane::storm
