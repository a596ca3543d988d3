// Reads the pictures in src/resources/art/ back (they are made by tools/make-art.py) and checks
// their formats, sizes and the colours that the button painting relies on.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadArt(const std::string& name) {
  std::string path = ORVANE_SOURCE_DIR;
  path += "/src/resources/art/";
  path += name;
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little- and big-endian fields; at() turns a read past the end into a test failure.
std::uint32_t Le16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}
std::int32_t LeS32(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(Le32(b, at));
}
std::uint32_t Be16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>((b.at(at) << 8) | b.at(at + 1));
}

std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

// BITMAPINFOHEADER, as found in a .bmp file and in every image of an .ico or .cur file.
struct InfoHeader {
  std::uint32_t size;
  std::int32_t width;
  std::int32_t height;
  std::uint32_t planes;
  std::uint32_t bit_count;
  std::uint32_t compression;
};

InfoHeader ReadInfoHeader(const Bytes& b, std::size_t at) {
  return {Le32(b, at),      LeS32(b, at + 4), LeS32(b, at + 8),
          Le16(b, at + 12), Le16(b, at + 14), Le32(b, at + 16)};
}

// ---------------------------------------------------------------------------
// Button skins
// ---------------------------------------------------------------------------

constexpr const char* kNormal = "skin_normal.bmp";
constexpr const char* kHighLight = "skin_highlight.bmp";
constexpr const char* kPressed = "skin_pressed.bmp";
constexpr const char* kDisable = "skin_disable.bmp";
constexpr const char* kSelected = "skin_selected.bmp";
constexpr const char* kAllSkins[] = {kNormal, kHighLight, kPressed, kDisable, kSelected};
constexpr const char* kBlueFrameSkins[] = {kNormal, kHighLight, kSelected};

constexpr int kSkinWidth = 64;
constexpr int kSkinHeight = 25;

class Skin {
 public:
  explicit Skin(const char* name) : bytes_(ReadArt(name)) {}

  bool Loaded() const { return bytes_.size() >= 54 && bytes_[0] == 'B' && bytes_[1] == 'M'; }
  InfoHeader Info() const { return ReadInfoHeader(bytes_, 14); }
  std::size_t PixelOffset() const { return Le32(bytes_, 10); }
  std::size_t FileSize() const { return Le32(bytes_, 2); }
  std::size_t ActualSize() const { return bytes_.size(); }

  // 0xRRGGBB of pixel (x, y), y counted from the top.
  std::uint32_t Pixel(int x, int y) const {
    const std::size_t stride = (kSkinWidth * 3 + 3) & ~std::size_t{3};
    const std::size_t at = PixelOffset() + static_cast<std::size_t>(kSkinHeight - 1 - y) * stride +
                           static_cast<std::size_t>(x) * 3;
    return (static_cast<std::uint32_t>(bytes_.at(at + 2)) << 16) |
           (static_cast<std::uint32_t>(bytes_.at(at + 1)) << 8) | bytes_.at(at);
  }

 private:
  Bytes bytes_;
};

TEST(ArtFiles, SkinBitmapsAre64x25Rgb24) {
  for (const char* name : kAllSkins) {
    SCOPED_TRACE(name);
    const Skin skin(name);
    ASSERT_TRUE(skin.Loaded());
    const InfoHeader info = skin.Info();
    EXPECT_EQ(info.size, 40u);
    EXPECT_EQ(info.width, kSkinWidth);
    EXPECT_EQ(info.height, kSkinHeight);  // positive: bottom-up
    EXPECT_EQ(info.planes, 1u);
    EXPECT_EQ(info.bit_count, 24u);
    EXPECT_EQ(info.compression, 0u);  // BI_RGB
    EXPECT_EQ(skin.PixelOffset(), 54u);
    EXPECT_EQ(skin.FileSize(), skin.ActualSize());
    EXPECT_EQ(skin.ActualSize(), 54u + 64u * 3u * 25u);
  }
}

// A rectangle of one colour, corners included.
struct Patch {
  int x0, y0, x1, y1;
  std::uint32_t rgb;
};

// A single pixel.
constexpr Patch At(int x, int y, std::uint32_t rgb) {
  return {x, y, x, y, rgb};
}

// The frame that Normal, HighLight(Select) and Selected share: halo, outline, rounded corners.
constexpr Patch kBlueFrame[] = {
    // outer halo
    {0, 0, 31, 0, 0xE0DCC9},
    {32, 0, 56, 0, 0xDCD6C2},
    {57, 0, 63, 0, 0xE0DCC9},
    {0, 24, 31, 24, 0xF8F7F0},
    {32, 24, 56, 24, 0xFAFAF6},
    {57, 24, 63, 24, 0xF8F7F0},
    {0, 1, 0, 23, 0xE2DECB},
    {63, 1, 63, 23, 0xF0EEE0},
    // outline
    {4, 1, 59, 1, 0x003C74},
    {4, 23, 59, 23, 0x003C74},
    {1, 4, 1, 20, 0x003C74},
    {62, 4, 62, 20, 0x003C74},
};

// The blended pixels through which the outline turns each corner.
constexpr Patch kBlueCorners[] = {
    At(2, 1, 0x7A95A8),   At(1, 2, 0x7A95A8),   At(3, 1, 0x255783),   At(1, 3, 0x255783),
    At(60, 1, 0x164D7E),  At(61, 1, 0x6788A0),  At(62, 2, 0x7B95A9),  At(62, 3, 0x255783),
    At(1, 21, 0x164D7E),  At(1, 22, 0x6687A0),  At(2, 23, 0x7D99AA),  At(3, 23, 0x255783),
    At(62, 21, 0x164D7E), At(62, 22, 0x6A8BA2), At(61, 23, 0x6C8CA4), At(60, 23, 0x164D7E),
};

// The pressed skin draws the same corners one pixel further in on both axes.
Patch Inward(Patch p) {
  const int dx = p.x0 < kSkinWidth / 2 ? 1 : -1;
  const int dy = p.y0 < kSkinHeight / 2 ? 1 : -1;
  return {p.x0 + dx, p.y0 + dy, p.x1 + dx, p.y1 + dy, p.rgb};
}

struct SkinPatch {
  const char* skin;
  Patch patch;
};

constexpr SkinPatch kSkinPatches[] = {
    // Normal: inner glow rows and the flat face
    {kNormal, {4, 2, 59, 3, 0xF3F3EE}},
    {kNormal, {4, 21, 59, 21, 0xE2DFD6}},
    {kNormal, {4, 22, 59, 22, 0xD6D0C5}},
    {kNormal, {4, 4, 59, 20, 0xF3F3EE}},
    // HighLight: orange glow rows
    {kHighLight, {4, 2, 59, 2, 0xFFF0CF}},
    {kHighLight, {4, 3, 59, 3, 0xFDD889}},
    {kHighLight, {4, 21, 59, 21, 0xF8B330}},
    {kHighLight, {4, 22, 59, 22, 0xE59700}},
    // Selected: blue glow rows and the face's margin around its block
    {kSelected, {4, 2, 59, 3, 0xCEE7FF}},
    {kSelected, {4, 21, 59, 22, 0x6982EE}},
    {kSelected, {4, 4, 6, 20, 0xF3F3EE}},
    {kSelected, {59, 4, 59, 20, 0xF3F3EE}},
    {kSelected, {7, 20, 58, 20, 0xF3F3EE}},
    // Pressed: dialog-coloured margin, outline one pixel in, sunken edge, face
    {kPressed, {0, 0, 63, 0, 0xECE9D8}},
    {kPressed, {0, 24, 63, 24, 0xECE9D8}},
    {kPressed, {0, 1, 0, 23, 0xECE9D8}},
    {kPressed, {63, 1, 63, 23, 0xECE9D8}},
    {kPressed, {5, 2, 58, 2, 0x003C74}},
    {kPressed, {5, 22, 58, 22, 0x003C74}},
    {kPressed, {2, 5, 2, 19, 0x003C74}},
    {kPressed, {61, 5, 61, 19, 0x003C74}},
    {kPressed, {4, 3, 59, 3, 0xD1CCC1}},
    {kPressed, {3, 4, 3, 20, 0xD8D5CB}},
    {kPressed, {4, 21, 59, 21, 0xF2F1EE}},
    {kPressed, {60, 4, 60, 20, 0xE5E4DD}},
    {kPressed, {4, 4, 59, 4, 0xDCD8CF}},
    {kPressed, {4, 5, 59, 19, 0xE2E1D9}},
    {kPressed, {4, 20, 59, 20, 0xEAE9E3}},
    // Disable: margin, grey outline and its rounding, the softened pixels just inside each
    // corner, flat inside
    {kDisable, {0, 0, 63, 0, 0xECE9D8}},
    {kDisable, {0, 24, 63, 24, 0xECE9D8}},
    {kDisable, {0, 1, 0, 23, 0xECE9D8}},
    {kDisable, {63, 1, 63, 23, 0xECE9D8}},
    {kDisable, {4, 1, 59, 1, 0xC9C7BA}},
    {kDisable, {4, 23, 59, 23, 0xC9C7BA}},
    {kDisable, {1, 4, 1, 20, 0xC9C7BA}},
    {kDisable, {62, 4, 62, 20, 0xC9C7BA}},
    {kDisable, At(2, 1, 0xD8D5C7)},
    {kDisable, At(1, 2, 0xD8D5C7)},
    {kDisable, At(62, 2, 0xD8D5C7)},
    {kDisable, At(2, 23, 0xD8D5C7)},
    {kDisable, At(61, 1, 0xD5D2C4)},
    {kDisable, At(1, 22, 0xD5D2C4)},
    {kDisable, At(62, 22, 0xD5D2C4)},
    {kDisable, At(61, 23, 0xD5D2C4)},
    {kDisable, At(3, 1, 0xCBC9BC)},
    {kDisable, At(1, 3, 0xCBC9BC)},
    {kDisable, At(60, 1, 0xCBC9BC)},
    {kDisable, At(62, 3, 0xCBC9BC)},
    {kDisable, At(1, 21, 0xCBC9BC)},
    {kDisable, At(3, 23, 0xCBC9BC)},
    {kDisable, At(62, 21, 0xCBC9BC)},
    {kDisable, At(60, 23, 0xCBC9BC)},
    {kDisable, At(2, 2, 0xD8D6CA)},
    {kDisable, At(61, 2, 0xD8D6CA)},
    {kDisable, At(2, 22, 0xD8D6CA)},
    {kDisable, At(61, 22, 0xD8D6CA)},
    {kDisable, At(3, 2, 0xEAE9DE)},
    {kDisable, At(2, 3, 0xEAE9DE)},
    {kDisable, At(3, 3, 0xEEEDE2)},
    {kDisable, At(60, 2, 0xEAE9DE)},
    {kDisable, At(61, 3, 0xEAE9DE)},
    {kDisable, At(60, 3, 0xEEEDE2)},
    {kDisable, At(3, 22, 0xEAE9DE)},
    {kDisable, At(2, 21, 0xEAE9DE)},
    {kDisable, At(3, 21, 0xEEEDE2)},
    {kDisable, At(60, 22, 0xEAE9DE)},
    {kDisable, At(61, 21, 0xEAE9DE)},
    {kDisable, At(60, 21, 0xEEEDE2)},
    {kDisable, {4, 2, 59, 22, 0xF5F4EA}},
    {kDisable, {2, 4, 3, 20, 0xF5F4EA}},
    {kDisable, {60, 4, 61, 20, 0xF5F4EA}},
};

std::vector<SkinPatch> AllSkinPatches() {
  std::vector<SkinPatch> all(std::begin(kSkinPatches), std::end(kSkinPatches));
  for (const char* skin : kBlueFrameSkins) {
    for (const Patch& p : kBlueFrame) all.push_back({skin, p});
    for (const Patch& p : kBlueCorners) all.push_back({skin, p});
  }
  for (const Patch& p : kBlueCorners) all.push_back({kPressed, Inward(p)});
  return all;
}

TEST(ArtFiles, SkinPixelsHaveTheirColours) {
  for (const SkinPatch& c : AllSkinPatches()) {
    const Patch& p = c.patch;
    SCOPED_TRACE(std::string(c.skin) + " (" + std::to_string(p.x0) + "," + std::to_string(p.y0) +
                 ")-(" + std::to_string(p.x1) + "," + std::to_string(p.y1) + ")");
    const Skin skin(c.skin);
    ASSERT_TRUE(skin.Loaded());
    for (int y = p.y0; y <= p.y1; ++y) {
      for (int x = p.x0; x <= p.x1; ++x) {
        EXPECT_EQ(Hex(skin.Pixel(x, y)), Hex(p.rgb)) << "at (" << x << "," << y << ")";
      }
    }
  }
}

// A linear vertical fade over columns x0..x1: exactly top on row y0 and bottom on row y1,
// every row in between within one step of the straight line.
struct SkinFade {
  const char* skin;
  int x0, x1, y0, y1;
  std::uint32_t top, bottom;
};

constexpr SkinFade kSkinFades[] = {
    {kNormal, 2, 3, 4, 20, 0xFDFDFC, 0xECEBE6},      {kNormal, 60, 60, 4, 20, 0xFBFBFA, 0xE4E2DA},
    {kNormal, 61, 61, 4, 20, 0xF6F4F2, 0xE0DDD4},    {kHighLight, 2, 3, 4, 20, 0xFEDF9A, 0xF9B435},
    {kHighLight, 60, 61, 4, 20, 0xFCD279, 0xF8B535}, {kHighLight, 4, 59, 4, 20, 0xFCFCFB, 0xECEBE6},
    {kSelected, 2, 3, 4, 20, 0xB7D0F4, 0x8BADE4},    {kSelected, 60, 61, 4, 20, 0xB1CCF2, 0x8BAFE5},
    {kSelected, 7, 58, 4, 19, 0xFCFCFB, 0xF0F0EA},
};

int Channel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

TEST(ArtFiles, SkinFadesRunLinearlyFromTopToBottom) {
  for (const SkinFade& f : kSkinFades) {
    SCOPED_TRACE(std::string(f.skin) + " columns " + std::to_string(f.x0) + ".." +
                 std::to_string(f.x1));
    const Skin skin(f.skin);
    ASSERT_TRUE(skin.Loaded());
    for (int x = f.x0; x <= f.x1; ++x) {
      EXPECT_EQ(Hex(skin.Pixel(x, f.y0)), Hex(f.top)) << "top of column " << x;
      EXPECT_EQ(Hex(skin.Pixel(x, f.y1)), Hex(f.bottom)) << "bottom of column " << x;
      for (int y = f.y0; y <= f.y1; ++y) {
        for (int shift : {16, 8, 0}) {
          const double t = static_cast<double>(y - f.y0) / (f.y1 - f.y0);
          const double want =
              Channel(f.top, shift) + (Channel(f.bottom, shift) - Channel(f.top, shift)) * t;
          EXPECT_NEAR(Channel(skin.Pixel(x, y), shift), want, 1.0)
              << "at (" << x << "," << y << ")";
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Program icon and hand cursor
// ---------------------------------------------------------------------------

struct Point {
  int x, y;
};

struct IconCase {
  const char* file;
  std::uint32_t type;          // 1 icon, 2 cursor
  std::uint32_t entry_word1;   // icon: colour planes; cursor: hot spot x
  std::uint32_t entry_word2;   // icon: bits per pixel; cursor: hot spot y
  std::uint32_t bit_count;     // of the image itself
  std::uint32_t colour_count;  // palette entries
  std::vector<Point> opaque;   // pixels that must be drawn
  std::vector<Point> clear;    // pixels that must be transparent
  bool all_opaque;
};

const IconCase kIconCases[] = {
    {"orvane.ico", 1, 1, 8, 8, 256, {}, {}, true},
    // the hot spot is the fingertip: drawn itself, with nothing above it
    {"hand.cur",
     2,
     12,
     10,
     1,
     2,
     {{12, 10}, {12, 14}},
     {{12, 9}, {0, 0}, {31, 0}, {31, 31}},
     false},
};

TEST(ArtFiles, IconAndCursorHoldOne32x32Image) {
  for (const IconCase& c : kIconCases) {
    SCOPED_TRACE(c.file);
    const Bytes b = ReadArt(c.file);
    ASSERT_GE(b.size(), 22u + 40u);
    EXPECT_EQ(Le16(b, 0), 0u);
    EXPECT_EQ(Le16(b, 2), c.type);
    ASSERT_EQ(Le16(b, 4), 1u);  // one image
    // ICONDIRENTRY
    EXPECT_EQ(b[6], 32u);
    EXPECT_EQ(b[7], 32u);
    EXPECT_EQ(Le16(b, 10), c.entry_word1);
    EXPECT_EQ(Le16(b, 12), c.entry_word2);
    const std::size_t bytes = Le32(b, 14);
    const std::size_t offset = Le32(b, 18);
    EXPECT_EQ(offset, 22u);
    EXPECT_EQ(offset + bytes, b.size());
    if (c.type == 1) {
      EXPECT_EQ(b[8], 0u);  // 256 colours are written as 0
    }

    const InfoHeader info = ReadInfoHeader(b, offset);
    EXPECT_EQ(info.size, 40u);
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.height, 64);  // the XOR image and the AND mask
    EXPECT_EQ(info.planes, 1u);
    EXPECT_EQ(info.bit_count, c.bit_count);
    EXPECT_EQ(info.compression, 0u);

    const std::size_t xor_stride = (32 * c.bit_count + 31) / 32 * 4;
    const std::size_t xor_at = offset + 40 + 4 * c.colour_count;
    const std::size_t and_at = xor_at + xor_stride * 32;
    ASSERT_EQ(and_at + 4 * 32, b.size());
    auto and_bit = [&](Point p) {
      const std::size_t row = and_at + static_cast<std::size_t>(31 - p.y) * 4;
      return (b.at(row + static_cast<std::size_t>(p.x) / 8) >> (7 - p.x % 8)) & 1;
    };
    auto xor_bit = [&](Point p) {  // 1-bpp images only
      const std::size_t row = xor_at + static_cast<std::size_t>(31 - p.y) * xor_stride;
      return (b.at(row + static_cast<std::size_t>(p.x) / 8) >> (7 - p.x % 8)) & 1;
    };
    if (c.all_opaque) {
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
          EXPECT_EQ(and_bit({x, y}), 0) << "at (" << x << "," << y << ")";
      }
    }
    for (Point p : c.opaque) EXPECT_EQ(and_bit(p), 0) << "at (" << p.x << "," << p.y << ")";
    for (Point p : c.clear) {
      EXPECT_EQ(and_bit(p), 1) << "at (" << p.x << "," << p.y << ")";
      EXPECT_EQ(xor_bit(p), 0) << "at (" << p.x << "," << p.y << ")";
    }
  }
}

// ---------------------------------------------------------------------------
// Preview picture and photograph
// ---------------------------------------------------------------------------

struct JpegCase {
  const char* file;
  std::uint32_t width, height;
};

constexpr JpegCase kJpegCases[] = {
    {"preview.jpg", 152, 112},
    {"photo.jpg", 450, 262},
};

TEST(ArtFiles, JpegsAreBaselineColourAtTheirSize) {
  for (const JpegCase& c : kJpegCases) {
    SCOPED_TRACE(c.file);
    const Bytes b = ReadArt(c.file);
    ASSERT_GE(b.size(), 4u);
    ASSERT_EQ(Be16(b, 0), 0xFFD8u);  // SOI
    int baseline_frames = 0;
    std::size_t at = 2;
    for (;;) {
      ASSERT_LT(at + 4, b.size()) << "no start of scan";
      ASSERT_EQ(b[at], 0xFF);
      const std::uint32_t marker = b[at + 1];
      if (marker == 0xFF) {  // fill byte
        ++at;
        continue;
      }
      if (marker == 0xDA) break;  // start of scan: the frame header has come before
      const std::size_t length = Be16(b, at + 2);
      const bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        EXPECT_EQ(marker, 0xC0u) << "only baseline frames (SOF0) are wanted";
        ++baseline_frames;
        EXPECT_EQ(b.at(at + 4), 8u);  // sample precision
        EXPECT_EQ(Be16(b, at + 5), c.height);
        EXPECT_EQ(Be16(b, at + 7), c.width);
        EXPECT_EQ(b.at(at + 9), 3u);  // components
      }
      at += 2 + length;
    }
    EXPECT_EQ(baseline_frames, 1);
  }
}

}  // namespace
