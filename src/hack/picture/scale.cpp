#include "hack/picture/scale.h"

#include <cstring>

namespace orvane::hack {
namespace {

// The source index whose pixel centre lies nearest to that of index i of to, out of from.
int Nearest(int i, int to, int from) {
  return static_cast<int>((2L * i + 1) * from / (2L * to));
}

}  // namespace

int StrideFor(int width, int bitsPerPixel, int scanlinePad) {
  const long bits = static_cast<long>(width) * bitsPerPixel;
  return static_cast<int>((bits + scanlinePad - 1) / scanlinePad * scanlinePad / 8);
}

std::vector<std::uint8_t> ScaleNearest(std::span<const std::uint8_t> from, ImageLayout fromLayout,
                                       ImageLayout toLayout) {
  std::vector<std::uint8_t> to(static_cast<std::size_t>(toLayout.stride) * toLayout.height, 0);
  if (fromLayout.width <= 0 || fromLayout.height <= 0) return to;
  const int bytes = toLayout.bytesPerPixel;
  std::vector<int> columns(static_cast<std::size_t>(toLayout.width));
  for (int x = 0; x < toLayout.width; ++x) {
    columns[x] = Nearest(x, toLayout.width, fromLayout.width) * bytes;
  }
  for (int y = 0; y < toLayout.height; ++y) {
    const std::uint8_t* row =
        from.data() + static_cast<std::size_t>(Nearest(y, toLayout.height, fromLayout.height)) *
                          fromLayout.stride;
    std::uint8_t* out = to.data() + static_cast<std::size_t>(y) * toLayout.stride;
    for (int x = 0; x < toLayout.width; ++x) std::memcpy(out + x * bytes, row + columns[x], bytes);
  }
  return to;
}

}  // namespace orvane::hack
