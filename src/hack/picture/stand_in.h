// The picture the storm blows apart when xscreensaver-getimage gives none under XScreenSaver:
// made here, from nothing but the window's size, so that it holds nothing of the screen. A
// checkerboard over a diagonal gradient, so that every smear of the storm shows.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane::hack {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Tile {
  int x = 0, y = 0, width = 0, height = 0;
  Rgb colour;
};

inline constexpr int kStandInTileSize = 32;

// Tiles covering width x height exactly once, row by row; those at the right and bottom edges
// are cut to fit. Light and dark tiles alternate, so that a display of two colours shows the
// checkerboard too (see PixelOf).
std::vector<Tile> StandInTiles(int width, int height);

// How a visual turns colours into pixel values.
struct PixelFormat {
  bool trueColour = true;  // TrueColor or DirectColor: the channels are bit fields
  std::uint32_t redMask = 0xFF0000, greenMask = 0x00FF00, blueMask = 0x0000FF;
  std::uint32_t black = 0, white = 0xFFFFFF;  // the screen's, for the other visual classes
};

// The pixel value that shows colour (without a colour map of its own: light colours are white
// and dark ones black on visuals that are not TrueColor).
std::uint32_t PixelOf(Rgb colour, const PixelFormat& format);

}  // namespace orvane::hack
