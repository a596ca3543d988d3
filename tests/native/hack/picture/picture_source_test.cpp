#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "hack/picture/picture_source.h"
#include "hack/picture/stand_in.h"

namespace orvane::hack {
namespace {

TEST(PictureSource, OnlyByHandInItsOwnWindowDoesItLookAtTheScreen) {
  struct Case {
    Target target;
    bool underDaemon;
    PictureSource source;
  };
  const Case cases[] = {
      {Target::OwnWindow, false, PictureSource::Screen},
      {Target::OwnWindow, true, PictureSource::UserSettings},  // the daemon's own command line
      {Target::Root, false, PictureSource::UserSettings},
      {Target::Given, true, PictureSource::UserSettings},   // --root on $XSCREENSAVER_WINDOW
      {Target::Given, false, PictureSource::UserSettings},  // the settings dialog's preview
  };
  for (const Case& c : cases) {
    Options options;
    options.target = c.target;
    options.underDaemon = c.underDaemon;
    EXPECT_EQ(PictureSourceFor(options), c.source)
        << static_cast<int>(c.target) << " " << c.underDaemon;
  }
}

// The two sources differ only in --desktop, which is passed for the screen alone. Both ids are
// written in hexadecimal with 0x and no padding, so 0xa stays short.
TEST(PictureSource, TheUsersSettingsAreNotOverruled) {
  EXPECT_EQ(GetImageCommand(PictureSource::UserSettings, 0x1a00007, 0x2c00001),
            (std::vector<std::string>{"xscreensaver-getimage", "0x1a00007", "0x2c00001"}));
  EXPECT_EQ(GetImageCommand(PictureSource::Screen, 0x400001, 0xa),
            (std::vector<std::string>{"xscreensaver-getimage", "--desktop", "0x400001", "0xa"}));
}

// The weights add up to 1000, so white gives 255 and the result shares the 0 to 255 range of the
// channels.
int Luminance(Rgb c) {
  return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

TEST(StandIn, TilesCoverTheAreaExactlyOnce) {
  for (const auto& [width, height] :
       {std::pair{1024, 768}, {644, 480}, {100, 75}, {1, 1}, {33, 31}, {3840, 2160}}) {
    // One counter for each pixel: a gap leaves a 0 and an overlap a 2, so requiring 1 everywhere
    // catches both. The bounds are asserted before counting, since a tile outside the area would
    // write past the vector.
    std::vector<int> covered(static_cast<std::size_t>(width) * height, 0);
    for (const Tile& t : StandInTiles(width, height)) {
      ASSERT_GT(t.width, 0);
      ASSERT_GT(t.height, 0);
      ASSERT_GE(t.x, 0);
      ASSERT_GE(t.y, 0);
      ASSERT_LE(t.x + t.width, width);
      ASSERT_LE(t.y + t.height, height);
      for (int y = t.y; y < t.y + t.height; ++y) {
        for (int x = t.x; x < t.x + t.width; ++x)
          ++covered[static_cast<std::size_t>(y) * width + x];
      }
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<long>(covered.size()))
        << width << "x" << height;
  }
  EXPECT_TRUE(StandInTiles(0, 768).empty());
  EXPECT_TRUE(StandInTiles(1024, 0).empty());
}

TEST(StandIn, NeighboursContrastAndTheColoursRunAcross) {
  const std::vector<Tile> tiles = StandInTiles(1024, 768);
  // The index in at() relies on this count: tiles come row by row, and 1024 must be a whole number
  // of tiles, or a cut-off last column would shift every later row.
  const int columns = 1024 / kStandInTileSize;
  std::set<int> reds;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    const bool light = (t.x / kStandInTileSize + t.y / kStandInTileSize) % 2 == 0;
    // Light above the half and dark below it everywhere: a smear shows even on two colours.
    EXPECT_EQ(Luminance(t.colour) >= 128, light) << t.x << "," << t.y;
    // The last tile of a row is followed by the first of the next, which is no neighbour, hence
    // the test for the same y.
    if (i + 1 < tiles.size() && t.y == tiles[i + 1].y) {
      EXPECT_GT(std::abs(Luminance(t.colour) - Luminance(tiles[i + 1].colour)), 60);
    }
    reds.insert(t.colour.r);
  }
  EXPECT_GT(reds.size(), 40u) << "a gradient, not a few flat colours";
  // Light tiles compared with light ones: warmer to the right and downwards.
  const auto at = [&](int column, int row) { return tiles[row * columns + column].colour; };
  // Column 0, column columns - 2 and row 22 are all light when the column count is even, so the
  // gradient is compared without the checkerboard's jump in brightness.
  EXPECT_LT(at(0, 0).r, at(columns - 2, 0).r);
  EXPECT_GT(at(0, 0).b, at(columns - 2, 0).b);
  EXPECT_LT(at(0, 0).r, at(0, 22).r);
}

TEST(StandIn, PixelValuesForTheVisual) {
  const PixelFormat rgb888;
  EXPECT_EQ(PixelOf({0x12, 0x34, 0x56}, rgb888), 0x123456u);
  EXPECT_EQ(PixelOf({255, 255, 255}, rgb888), 0xFFFFFFu);
  PixelFormat bgr{true, 0x0000FF, 0x00FF00, 0xFF0000, 0, 0};
  // The masks alone decide the order: red 0x12 goes to the low byte and blue 0x56 to the high one.
  EXPECT_EQ(PixelOf({0x12, 0x34, 0x56}, bgr), 0x563412u);
  const PixelFormat rgb565{true, 0xF800, 0x07E0, 0x001F, 0, 0xFFFF};
  EXPECT_EQ(PixelOf({255, 255, 255}, rgb565), 0xFFFFu);
  EXPECT_EQ(PixelOf({255, 0, 0}, rgb565), 0xF800u);
  EXPECT_EQ(PixelOf({0, 128, 0}, rgb565), 32u << 5);  // 128 of 255 is 32 of 63, rounded
  EXPECT_EQ(PixelOf({0, 0, 0}, rgb565), 0u);
  const PixelFormat twoColours{false, 0, 0, 0, 1, 0};  // black is 1 on this screen
  // Without colour masks the brightness picks one of two pixels: 216 is light and gives white,
  // here 0, while the 32 of the next colour is dark and gives black, here 1.
  EXPECT_EQ(PixelOf({250, 215, 140}, twoColours), 0u);
  EXPECT_EQ(PixelOf({20, 30, 75}, twoColours), 1u);
}

}  // namespace
}  // namespace orvane::hack
