#include <gtest/gtest.h>

#include <vector>

#include "core/steps.h"
#include "settings/shading.h"

namespace orvane::settings {
namespace {

struct Line {
  Single x1, y1, x2, y2;
  Long colour;
};

class RecordingCanvas final : public ShadingCanvas {
 public:
  RecordingCanvas(Single width, Single height) : width_(width), height_(height) {}
  std::vector<Line> lines;
  mutable int widthReads = 0;
  Single widthGrowth = 0;  // added to the width after every read

  Single ScaleWidth() const override {
    ++widthReads;
    const Single width = width_;
    width_ += widthGrowth;
    return width;
  }
  Single ScaleHeight() const override { return height_; }
  void DrawLine(Single x1, Single y1, Single x2, Single y2, Long colour) override {
    lines.push_back({x1, y1, x2, y2, colour});
  }

 private:
  mutable Single width_;
  Single height_;
};

Long Colour(int red, int green, int blue) {
  return red | (green << 8) | (blue << 16);
}

TEST(Shading, A324PixelClientGetsOneArchOfSineFromEdgeToEdge) {
  RecordingCanvas canvas(477, 324);
  ShadeBackground(canvas);
  ASSERT_EQ(canvas.lines.size(), 325u);  // y = 0 to 324, one past the last visible row
  struct Row {
    int y, grey;
  };
  const Row rows[] = {{0, 0},     {1, 2},     {27, 57},   {54, 110},  {81, 156},
                      {108, 191}, {135, 213}, {162, 220}, {189, 212}, {216, 190},
                      {243, 156}, {270, 110}, {297, 57},  {323, 2},   {324, 0}};
  for (const Row& row : rows) {
    const Line& line = canvas.lines[static_cast<std::size_t>(row.y)];
    EXPECT_EQ(line.colour, Colour(row.grey, row.grey, row.grey + 30)) << "y " << row.y;
  }
  for (std::size_t y = 0; y < canvas.lines.size(); ++y) {
    const Line& line = canvas.lines[y];
    EXPECT_EQ(line.x1, 0);
    EXPECT_EQ(line.y1, static_cast<Single>(y));
    EXPECT_EQ(line.x2, 477);
    EXPECT_EQ(line.y2, static_cast<Single>(y));
  }
}

TEST(Shading, GreyNeverLeavesItsRange) {
  for (Single height : {1.0f, 2.0f, 3.0f, 100.0f, 701.0f, 1200.0f}) {
    RecordingCanvas canvas(10, height);
    ShadeBackground(canvas);
    ASSERT_EQ(canvas.lines.size(), static_cast<std::size_t>(height) + 1);
    for (const Line& line : canvas.lines) {
      const Long red = line.colour & 0xFF, green = (line.colour >> 8) & 0xFF,
                 blue = (line.colour >> 16) & 0xFF;
      EXPECT_EQ(red, green);
      EXPECT_EQ(blue, red + 30);
      EXPECT_LE(red, 220);
    }
  }
}

TEST(Shading, NoHeightDrawsOneLineInTheDarkestColour) {
  RecordingCanvas canvas(477, 0);
  ShadeBackground(canvas);
  ASSERT_EQ(canvas.lines.size(), 1u);
  EXPECT_EQ(canvas.lines[0].colour, Colour(0, 0, 30));
  EXPECT_EQ(canvas.lines[0].y1, 0);
}

TEST(Shading, TheWidthIsReadAgainForEveryLine) {
  RecordingCanvas canvas(100, 3);
  canvas.widthGrowth = 5;
  ShadeBackground(canvas);
  ASSERT_EQ(canvas.lines.size(), 4u);
  EXPECT_EQ(canvas.widthReads, 4);
  EXPECT_EQ(canvas.lines[0].x2, 100);
  EXPECT_EQ(canvas.lines[3].x2, 115);
}

TEST(Shading, ColourOfAGreyLevel) {
  EXPECT_EQ(ShadeColour(0), Colour(0, 0, 30));
  EXPECT_EQ(ShadeColour(220), Colour(220, 220, 250));
  EXPECT_THROW(ShadeColour(226), StepFailed);  // blue would pass 255
}

}  // namespace
}  // namespace orvane::settings
