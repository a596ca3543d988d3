#include "hack/picture/stand_in.h"

#include <algorithm>
#include <bit>

namespace orvane::hack {
namespace {

// From the top left corner to the bottom right one; light tiles stay light and dark ones dark
// all the way (luminance above and below the half).
constexpr Rgb kLightFrom{150, 185, 235}, kLightTo{250, 215, 140};
constexpr Rgb kDarkFrom{20, 30, 75}, kDarkTo{105, 55, 20};

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, long part, long whole) {
  return static_cast<std::uint8_t>(from + (to - from) * part / whole);
}

Rgb Mix(Rgb from, Rgb to, long part, long whole) {
  return {Mix(from.r, to.r, part, whole), Mix(from.g, to.g, part, whole),
          Mix(from.b, to.b, part, whole)};
}

std::uint32_t Channel(std::uint8_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}

}  // namespace

std::vector<Tile> StandInTiles(int width, int height) {
  std::vector<Tile> tiles;
  if (width <= 0 || height <= 0) return tiles;
  const long whole = std::max(1, width + height - 2);
  for (int y = 0, row = 0; y < height; y += kStandInTileSize, ++row) {
    for (int x = 0, column = 0; x < width; x += kStandInTileSize, ++column) {
      Tile tile{
          x, y, std::min(kStandInTileSize, width - x), std::min(kStandInTileSize, height - y), {}};
      const long part = std::min<long>(whole, x + tile.width / 2 + y + tile.height / 2);
      const bool light = (row + column) % 2 == 0;
      tile.colour =
          light ? Mix(kLightFrom, kLightTo, part, whole) : Mix(kDarkFrom, kDarkTo, part, whole);
      tiles.push_back(tile);
    }
  }
  return tiles;
}

std::uint32_t PixelOf(Rgb colour, const PixelFormat& format) {
  if (!format.trueColour) {
    const int luminance = (299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000;
    return luminance >= 128 ? format.white : format.black;
  }
  return Channel(colour.r, format.redMask) | Channel(colour.g, format.greenMask) |
         Channel(colour.b, format.blueMask);
}

}  // namespace orvane::hack
