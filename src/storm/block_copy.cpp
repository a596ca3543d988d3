#include "storm/block_copy.h"

#include <algorithm>

namespace orvane::storm {

std::optional<BlockCopy> SourceWithin(const BlockCopy& copy, Integer width, Integer height) {
  const int left = std::max<int>(copy.srcX, 0);
  const int top = std::max<int>(copy.srcY, 0);
  const int right = std::min<int>(copy.srcX + copy.width, width);
  const int bottom = std::min<int>(copy.srcY + copy.height, height);
  if (left >= right || top >= bottom) return std::nullopt;
  // Within the drawing's 16-bit size, and the destination as far from it as the source is.
  return BlockCopy{.x = static_cast<Integer>(copy.x + (left - copy.srcX)),
                   .y = static_cast<Integer>(copy.y + (top - copy.srcY)),
                   .width = static_cast<Integer>(right - left),
                   .height = static_cast<Integer>(bottom - top),
                   .srcX = static_cast<Integer>(left),
                   .srcY = static_cast<Integer>(top)};
}

}  // namespace orvane::storm
