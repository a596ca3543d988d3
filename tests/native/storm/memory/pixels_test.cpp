#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "storm/memory/pixels.h"

namespace orvane::storm {
namespace {

// A picture whose every pixel tells its place and its picture apart from any other's.
struct Owned {
  Owned(int width, int height, std::uint32_t tag)
      : pixels(width * height), width(width), height(height) {
    for (int i = 0; i < width * height; ++i) pixels[i] = tag + static_cast<std::uint32_t>(i);
  }
  Picture picture() { return Picture{pixels.data(), width, height}; }
  std::vector<std::uint32_t> pixels;
  int width, height;
};

// What a copy must leave, pixel by pixel from a copy of the source taken first: each pixel of
// the rectangle whose source and destination both lie inside.
std::vector<std::uint32_t> Expected(const Owned& target, int x, int y, int w, int h,
                                    const std::vector<std::uint32_t>& source, int sw, int sh,
                                    int sx, int sy) {
  std::vector<std::uint32_t> out = target.pixels;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const int fx = sx + i, fy = sy + j, tx = x + i, ty = y + j;
      if (fx < 0 || fy < 0 || fx >= sw || fy >= sh) continue;
      if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
      out[ty * target.width + tx] = source[fy * sw + fx];
    }
  }
  return out;
}

struct Case {
  int x, y, w, h, sx, sy;
};

// Within the picture, overlapping in every direction, and clipped at every edge on either side.
const Case kCases[] = {
    {3, 2, 4, 3, 1, 1},   {1, 1, 4, 3, 3, 2},    {2, 1, 5, 4, 1, 1},  {1, 2, 5, 4, 2, 1},
    {0, 0, 5, 4, 1, 0},   {1, 0, 5, 4, 0, 0},    {0, 1, 10, 3, 0, 0}, {0, 0, 10, 3, 0, 1},
    {-3, -2, 6, 5, 0, 0}, {0, 0, 6, 5, -3, -2},  {6, 5, 6, 5, 0, 0},  {0, 0, 6, 5, 6, 5},
    {2, 2, 6, 6, -2, -3}, {-1, 3, 12, 2, 1, -1}, {20, 0, 4, 4, 0, 0}, {0, 0, 4, 4, 0, 20},
    {0, 0, 0, 4, 1, 1},   {0, 0, 4, -1, 1, 1},   {0, 0, 9, 7, 0, 0},  {-9, -7, 9, 7, 0, 0},
};

TEST(Pixels, CopiesWithinOnePictureAsFromACopyTakenFirstClippedToIt) {
  for (const Case& c : kCases) {
    Owned display(9, 7, 0x1000);
    const std::vector<std::uint32_t> before = display.pixels;
    const auto expected = Expected(display, c.x, c.y, c.w, c.h, before, 9, 7, c.sx, c.sy);
    CopyPixels(display.picture(), c.x, c.y, c.w, c.h, display.picture(), c.sx, c.sy);
    EXPECT_EQ(display.pixels, expected)
        << c.w << "x" << c.h << " from " << c.sx << "," << c.sy << " to " << c.x << "," << c.y;
  }
}

TEST(Pixels, CopiesFromAnotherPictureClippedToBoth) {
  for (const Case& c : kCases) {
    Owned display(9, 7, 0x1000);
    Owned master(9, 7, 0x9000);
    const auto expected = Expected(display, c.x, c.y, c.w, c.h, master.pixels, 9, 7, c.sx, c.sy);
    CopyPixels(display.picture(), c.x, c.y, c.w, c.h, master.picture(), c.sx, c.sy);
    EXPECT_EQ(display.pixels, expected)
        << c.w << "x" << c.h << " from " << c.sx << "," << c.sy << " to " << c.x << "," << c.y;
  }
}

TEST(Pixels, OneRowSidewaysWithinAPicture) {
  Owned row(6, 1, 0);
  CopyPixels(row.picture(), 2, 0, 4, 1, row.picture(), 0, 0);
  EXPECT_EQ(row.pixels, (std::vector<std::uint32_t>{0, 1, 0, 1, 2, 3}));
  CopyPixels(row.picture(), 0, 0, 4, 1, row.picture(), 1, 0);
  EXPECT_EQ(row.pixels, (std::vector<std::uint32_t>{1, 0, 1, 2, 2, 3}));
}

TEST(Pixels, CopyAllMakesTheTargetTheSource) {
  Owned display(5, 4, 0x1000);
  Owned master(5, 4, 0x9000);
  CopyAll(display.picture(), master.picture());
  EXPECT_EQ(display.pixels, master.pixels);
}

}  // namespace
}  // namespace orvane::storm
