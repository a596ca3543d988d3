// A picture of one size made to fill another, pixel by pixel from the nearest source pixel, as
// the storm's picture (the part of it that storm/fit.h picks) follows a window that changes its
// size. Images are the X server's Z format: rows of stride bytes, pixels of bytesPerPixel bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orvane::hack {

struct ImageLayout {
  int width = 0, height = 0, bytesPerPixel = 4, stride = 0;
};

// Bytes in a row of width pixels of bitsPerPixel, padded to scanlinePad bits.
int StrideFor(int width, int bitsPerPixel, int scanlinePad);

// from (laid out as fromLayout) stretched or shrunk to toLayout, each axis on its own. Both
// layouts have the same bytesPerPixel; from holds at least fromLayout.stride * height bytes.
std::vector<std::uint8_t> ScaleNearest(std::span<const std::uint8_t> from, ImageLayout fromLayout,
                                       ImageLayout toLayout);

}  // namespace orvane::hack
