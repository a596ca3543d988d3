#include "storm/memory/pixels.h"

#include <algorithm>
#include <cstring>

namespace orvane::storm {
namespace {

// The part [first, last) of a copy of length n, from source offset s to target offset t,
// whose source lies in [0, sourceExtent) and whose target lies in [0, targetExtent).
struct Span {
  int first, last;
};
Span Inside(int n, int s, int sourceExtent, int t, int targetExtent) {
  const int first = std::max({0, -s, -t});
  const int last = std::min({n, sourceExtent - s, targetExtent - t});
  return {first, last};
}

}  // namespace

void CopyPixels(Picture target, int x, int y, int width, int height, Picture source, int srcX,
                int srcY) {
  const Span across = Inside(width, srcX, source.width, x, target.width);
  const Span down = Inside(height, srcY, source.height, y, target.height);
  if (across.first >= across.last || down.first >= down.last) return;
  const std::size_t rowBytes = static_cast<std::size_t>(across.last - across.first) * 4;
  auto row = [&](int i) {
    std::uint32_t* to = target.pixels + static_cast<std::size_t>(y + i) * target.width + x;
    const std::uint32_t* from =
        source.pixels + static_cast<std::size_t>(srcY + i) * source.width + srcX;
    std::memmove(to + across.first, from + across.first, rowBytes);
  };
  // Within one picture, a copy downwards would read rows it has already written: go from the
  // bottom up then. memmove takes care of the overlap within a row.
  if (target.pixels == source.pixels && y > srcY) {
    for (int i = down.last - 1; i >= down.first; --i) row(i);
  } else {
    for (int i = down.first; i < down.last; ++i) row(i);
  }
}

void CopyAll(Picture target, Picture source) {
  CopyPixels(target, 0, 0, source.width, source.height, source, 0, 0);
}

}  // namespace orvane::storm
