#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "scripted_random.h"
#include "startup/core/random.h"
#include "web/core/storm_frames.h"

namespace orvane::web {
namespace {

constexpr int kWidth = 300;  // a sweep of 300 / 5 + 1 = 61 passes, within one frame
constexpr int kHeight = 200;
constexpr int kFirstCycle = 30001 + 61;

struct Pictures {
  Pictures(int width, int height) : width(width), height(height) {
    display.assign(width * height, 0xDEAD);
    master.resize(width * height);
    for (int i = 0; i < width * height; ++i) master[i] = 0x10000 + static_cast<std::uint32_t>(i);
  }
  Picture Display() { return Picture{display.data(), width, height}; }
  Picture Master() { return Picture{master.data(), width, height}; }
  std::uint32_t At(int x, int y) const { return display[y * width + x]; }
  std::uint32_t MasterAt(int x, int y) const { return master[y * width + x]; }
  int width, height;
  std::vector<std::uint32_t> display, master;
};

class StormFramesTest : public ::testing::Test {
 protected:
  LcgRandom generator;
  ScopedRandom use{generator};
  Pictures pictures{kWidth, kHeight};
  StormFrames frames{pictures.Display(), pictures.Master()};
};

TEST_F(StormFramesTest, StartShowsTheCleanPictureBeforeAnyPass) {
  frames.Start();
  EXPECT_EQ(pictures.display, pictures.master);
  EXPECT_EQ(frames.storm().Running, True);
  EXPECT_EQ(frames.storm().ScreenW, kWidth);
  EXPECT_EQ(frames.storm().ScreenH, kHeight);
  EXPECT_EQ(frames.storm().PassCount, 0);
}

TEST_F(StormFramesTest, AFrameIsOneBatchOfPasses) {
  frames.Start();
  EXPECT_EQ(frames.Frame(16.7), kPassesPerFrame);
  EXPECT_EQ(frames.storm().PassCount, kPassesPerFrame);
  EXPECT_NE(pictures.display, pictures.master);
  EXPECT_EQ(frames.Frame(33.4), kPassesPerFrame);
  EXPECT_EQ(frames.storm().PassCount, 2 * kPassesPerFrame);
}

TEST_F(StormFramesTest, TheEndOfASweepEndsItsFrameAndThePauseKeepsTheCleanPicture) {
  frames.Start();
  double now = 0;
  int passes = 0;
  int last = 0;
  while ((last = frames.Frame(now += 16)) == kPassesPerFrame) passes += last;
  passes += last;
  EXPECT_EQ(passes, kFirstCycle);
  EXPECT_EQ(pictures.display, pictures.master);
  EXPECT_EQ(frames.storm().ScatterPhase, True);
  EXPECT_EQ(frames.storm().SweepCount, 1);

  // No pass for 100 ms of frames, then a whole batch again.
  EXPECT_EQ(frames.Frame(now + 16), 0);
  EXPECT_EQ(frames.Frame(now + 99.9), 0);
  EXPECT_EQ(pictures.display, pictures.master);
  EXPECT_EQ(frames.Frame(now + 100), kPassesPerFrame);
  EXPECT_NE(pictures.display, pictures.master);
}

TEST_F(StormFramesTest, AfterStopNoPassRuns) {
  frames.Start();
  frames.Frame(16);
  const std::vector<std::uint32_t> shown = pictures.display;
  frames.Stop();
  EXPECT_EQ(frames.Frame(33), 0);
  EXPECT_EQ(pictures.display, shown);
  EXPECT_EQ(frames.storm().PassCount, kPassesPerFrame);
}

// Every number 0: each pass copies the block at (0, 0) one pixel up and left onto Display
// itself, so the passes add up inside the block and nothing outside it moves.
TEST(StormFramesBlocks, EachPassCopiesFromWhatTheLastOneLeft) {
  ScriptedRandom script{0.0f};
  ScopedRandom use(script);
  Pictures pictures(kWidth, kHeight);
  StormFrames frames(pictures.Display(), pictures.Master());
  frames.Start();
  ASSERT_EQ(frames.Frame(16), kPassesPerFrame);
  // A pixel inside moves once per pass until it comes from the block's last row or column.
  for (const auto& [x, y] : {std::pair{0, 0}, {10, 5}, {126, 0}, {40, 100}}) {
    const int moves = 127 - std::max(x, y);
    EXPECT_EQ(pictures.At(x, y), pictures.MasterAt(x + moves, y + moves)) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{127, 127}, {127, 3}, {128, 0}, {200, 150}, {0, 128}}) {
    EXPECT_EQ(pictures.At(x, y), pictures.MasterAt(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace orvane::web
