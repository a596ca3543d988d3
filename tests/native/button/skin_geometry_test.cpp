// Where the skin's frame pieces and the caption go, and the one paint that puts them there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button/gradient_colours.h"
#include "button/skin_geometry.h"
#include "button_fake_host.h"

namespace orvane::button {
namespace {

using testing::Fixture;

// Where a piece goes on the control, in twips.
struct Place {
  Integer x, y, width, height;
};

struct GeometryCase {
  const char* name;
  Single width, height;
  Place places[8];  // in painting order
  Single captionTop;
};

// Whatever the control's size, each piece comes from the same part of the skin.
const Place kSkinSources[8] = {{0, 0, 60, 60},     {60, 0, 840, 60},   {900, 0, 60, 60},
                               {900, 60, 60, 255}, {900, 315, 60, 60}, {60, 315, 840, 60},
                               {0, 315, 60, 60},   {0, 60, 60, 255}};

class FrameGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(FrameGeometry, PiecesAndCaptionTop) {
  const GeometryCase& c = GetParam();
  const auto pieces = FramePieces(GeometryFor(c.width, c.height));
  ASSERT_EQ(pieces.size(), 8u);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Place& to = c.places[i];
    const Place& from = kSkinSources[i];
    const Piece wanted{to.x, to.y, to.width, to.height, from.x, from.y, from.width, from.height};
    EXPECT_EQ(pieces[i], wanted) << "piece " << i + 1;
  }
  EXPECT_EQ(CaptionTop(c.height, 195), c.captionTop);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameGeometry,
    ::testing::Values(
        // The skin's own size: every piece lands where it comes from, nothing stretched.
        GeometryCase{"Skin960x375",
                     960,
                     375,
                     {{0, 0, 60, 60},
                      {60, 0, 840, 60},
                      {900, 0, 60, 60},
                      {900, 60, 60, 255},
                      {900, 315, 60, 60},
                      {60, 315, 840, 60},
                      {0, 315, 60, 60},
                      {0, 60, 60, 255}},
                     80},
        // The Exit button: only the top and bottom bands stretch (840 -> 1095).
        GeometryCase{"ExitButton1215x375",
                     1215,
                     375,
                     {{0, 0, 60, 60},
                      {60, 0, 1095, 60},
                      {1155, 0, 60, 60},
                      {1155, 60, 60, 255},
                      {1155, 315, 60, 60},
                      {60, 315, 1095, 60},
                      {0, 315, 60, 60},
                      {0, 60, 60, 255}},
                     80},
        // The size a new control is placed with: both bands stretch.
        GeometryCase{"Default1755x420",
                     1755,
                     420,
                     {{0, 0, 60, 60},
                      {60, 0, 1635, 60},
                      {1695, 0, 60, 60},
                      {1695, 60, 60, 300},
                      {1695, 360, 60, 60},
                      {60, 360, 1635, 60},
                      {0, 360, 60, 60},
                      {0, 60, 60, 300}},
                     102.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGeometry, SizesRoundToEvenAndOverflowLeavesZero) {
  EXPECT_EQ(GeometryFor(1215.5f, 375).innerWidth, 1096);  // 1095.5 -> 1096 (even)
  EXPECT_EQ(GeometryFor(1214.5f, 375).innerWidth, 1094);  // 1094.5 -> 1094 (even)
  const PieceGeometry huge = GeometryFor(40000, 375);
  EXPECT_EQ(huge.innerWidth, 0);
  EXPECT_EQ(huge.right, 60);
  EXPECT_EQ(huge.innerHeight, 255);
  const PieceGeometry edge = GeometryFor(32767 + 120, 375);  // fits, but + 60 does not
  EXPECT_EQ(edge.innerWidth, 32767);
  EXPECT_EQ(edge.right, 0);
}

TEST(GradientColours, PairsAreReadRedGreenBlueAsHighBytes) {
  EXPECT_EQ(ReadGradientColour(kGradientLight), (Channels{0xFF00, 0xFF00, 0xFF00}));
  EXPECT_EQ(ReadGradientColour(kGradientLavender), (Channels{0xC600, 0xC500, 0xD700}));
  // Not the platform's 0x00BBGGRR order: the first pair is red.
  EXPECT_EQ(ReadGradientColour("&H0000FF"), (Channels{0, 0, 0xFF00}));
  EXPECT_EQ(ReadGradientColour("&HFF"), (Channels{0, 0, 0xFF00}));  // padded to six digits
  // Longer values: the first three pairs of all their digits.
  EXPECT_EQ(ReadGradientColour("&H1234567"), (Channels{0x1200, 0x3400, 0x5600}));
  EXPECT_EQ(ReadGradientColour("&HFFC6C5D7"), (Channels{0xFF00, 0xC600, 0xC500}));
  EXPECT_THROW(ReadGradientColour("white"), StepFailed);
}

// One PaintSkin, seen through the host and the platform: clear, gradient in pixels, the eight
// pieces in table order, two refreshes, the caption placed, the lines hidden.
TEST(PaintSkin, ExitButtonPaintsInOrder) {
  Fixture f;
  f.LoadExitButton();
  const std::vector<std::string> expected = {
      "Cls",
      "ScalePixels",
      "GradientFill(19789, [0,0 rff00 gff00 bff00] [80,24 rc600 gc500 bd700], 1, 1)",
      "ScaleTwips",
      "Refresh",
      "PaintPicture(Normal 0,0 60x60 <- 0,0 60x60)",
      "PaintPicture(Normal 60,0 1095x60 <- 60,0 840x60)",
      "PaintPicture(Normal 1155,0 60x60 <- 900,0 60x60)",
      "PaintPicture(Normal 1155,60 60x255 <- 900,60 60x255)",
      "PaintPicture(Normal 1155,315 60x60 <- 900,315 60x60)",
      "PaintPicture(Normal 60,315 1095x60 <- 60,315 840x60)",
      "PaintPicture(Normal 0,315 60x60 <- 0,315 60x60)",
      "PaintPicture(Normal 0,60 60x255 <- 0,60 60x255)",
      "Refresh",
      "LabelTop(80)",
      "LabelLeft(0)",
      "LabelWidth(1215)",
      "Hide(LeftLine)",
      "Hide(TopLine)",
      "Hide(RightLine)",
      "Hide(BottomLine)",
  };
  // The read handler ends with RefreshNormal: label on, then the Normal paint.
  ASSERT_GE(f.platform.calls.size(), expected.size());
  const std::vector<std::string> paint(f.platform.calls.end() - static_cast<long>(expected.size()),
                                       f.platform.calls.end());
  EXPECT_EQ(paint, expected);
  ASSERT_EQ(f.platform.rects.size(), 1u);
  EXPECT_EQ(f.platform.rects[0].UpperLeft, 1u);
  EXPECT_EQ(f.platform.rects[0].LowerRight, 0u);
  EXPECT_EQ(f.host.labelTop, 80);
}

TEST(PaintSkin, HoverSwapsTheGradientAndKeepsTheFrame) {
  Fixture f;
  f.core.ReadProperties(PropertyBag{});
  f.core.Initialize();
  f.platform.calls.clear();
  f.core.OnMouseMove(0, 0, 10, 10);  // state 1 -> 2: HighLight, hover gradient
  EXPECT_EQ(f.core.gradientHot(), True);
  EXPECT_EQ(f.platform.CallsTo("GradientFill"),
            std::vector<std::string>{
                "GradientFill(19789, [0,0 rc600 gc500 bd700] [80,24 rff00 gff00 bff00], 1, 1)"});
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"HighLight"});
}

TEST(PaintSkin, DefaultSizeControlPutsItsCaptionAtHalfATwip) {
  Fixture f;
  f.host.width = 1755;
  f.host.height = 420;
  f.core.ReadProperties(PropertyBag{});
  EXPECT_EQ(f.host.labelTop, 102.5f);
  EXPECT_EQ(f.host.labelWidth, 1755);
  EXPECT_EQ(f.platform.CallsTo("GradientFill").at(0),
            "GradientFill(19789, [0,0 rff00 gff00 bff00] [116,27 rc600 gc500 bd700], 1, 1)");
}

TEST(PaintSkin, AFailingGradientStillPaintsTheFrameInTwips) {
  Fixture f;
  f.host.failing = {"ScaleWidth"};
  f.core.ReadProperties(PropertyBag{});
  EXPECT_TRUE(f.platform.CallsTo("GradientFill").empty());
  EXPECT_FALSE(f.host.pixels);
  EXPECT_EQ(f.platform.CallsTo("PaintPicture").size(), 8u);
  EXPECT_EQ(f.platform.CallsTo("PaintPicture").at(1),
            "PaintPicture(Normal 60,0 1095x60 <- 60,0 840x60)");
  EXPECT_EQ(f.platform.CallsTo("Refresh").size(), 1u) << "the gradient's own refresh was skipped";
}

}  // namespace
}  // namespace orvane::button
