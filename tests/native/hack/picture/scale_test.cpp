#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "hack/picture/scale.h"

namespace orvane::hack {
namespace {

// A picture whose 32-bit pixels name their place, (x << 16) | y.
std::vector<std::uint8_t> Numbered(int width, int height) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = (static_cast<std::uint32_t>(x) << 16) | y;
      std::memcpy(&bytes[(static_cast<std::size_t>(y) * width + x) * 4], &value, 4);
    }
  }
  return bytes;
}

std::pair<int, int> At(const std::vector<std::uint8_t>& bytes, int stride, int x, int y) {
  std::uint32_t value;
  std::memcpy(&value, &bytes[static_cast<std::size_t>(y) * stride + x * 4], 4);
  return {static_cast<int>(value >> 16), static_cast<int>(value & 0xFFFF)};
}

TEST(Scale, RowsPaddedAsTheServerPadsThem) {
  EXPECT_EQ(StrideFor(1024, 32, 32), 4096);
  EXPECT_EQ(StrideFor(3, 16, 32), 8);
  EXPECT_EQ(StrideFor(5, 8, 32), 8);
  EXPECT_EQ(StrideFor(5, 24, 32), 16);
}

TEST(Scale, EachPixelFromTheNearestSourcePixel) {
  const auto from = Numbered(4, 2);
  const ImageLayout small{4, 2, 4, 16};
  // Twice the size: each source pixel twice across and twice down.
  const ImageLayout big{8, 4, 4, 32};
  const auto up = ScaleNearest(from, small, big);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(up, 32, x, y), std::pair(x / 2, y / 2));
  }
  // Down to one pixel: the source's middle, rounded down.
  const auto one = ScaleNearest(from, small, {1, 1, 4, 4});
  EXPECT_EQ(At(one, 4, 0, 0), std::pair(2, 1));
  // Each axis on its own; the whole picture stays in view, corners at corners.
  const auto from644 = Numbered(644, 480);
  const ImageLayout layout644{644, 480, 4, 644 * 4};
  const ImageLayout other{1000, 300, 4, 1000 * 4 + 8};  // rows padded beyond the pixels
  const auto wide = ScaleNearest(from644, layout644, other);
  EXPECT_EQ(At(wide, other.stride, 0, 0), std::pair(0, 0));
  EXPECT_EQ(At(wide, other.stride, 999, 299), std::pair(643, 479));
  EXPECT_EQ(At(wide, other.stride, 500, 150), std::pair(322, 240));
  // The same size: a copy.
  EXPECT_EQ(ScaleNearest(from644, layout644, layout644), from644);
}

}  // namespace
}  // namespace orvane::hack
