#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/random.h"
#include "scripted_random.h"
#include "storm/memory/storm_frames.h"
#include "storm/storm.h"

namespace orvane::storm {
namespace {

constexpr int kWidth = 300;  // a sweep of 300 / 5 + 1 = 61 passes
constexpr int kHeight = 200;
constexpr int kFirstCycle = 30001 + 61;
// orvane's default pace, 96 passes every 10 ms: 160 passes in a frame of a 60 Hz display.
constexpr int kPassesAt60Hz = 160;
constexpr double kFrameAt60Hz = 1000.0 / 60;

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

TEST_F(StormFramesTest, AFrameIsOneBatchAtOrvanesPaceForTheBrowsersFrameRate) {
  frames.Start();
  // Before the browser has shown its frame rate, 60 Hz is assumed.
  EXPECT_EQ(frames.Frame(1000), kPassesAt60Hz);
  EXPECT_EQ(frames.storm().PassCount, kPassesAt60Hz);
  EXPECT_NE(pictures.display, pictures.master);
  EXPECT_EQ(frames.Frame(1000 + kFrameAt60Hz), kPassesAt60Hz);
  EXPECT_EQ(frames.storm().PassCount, 2 * kPassesAt60Hz);
  // A 120 Hz display: half as many a frame.
  double now = 1000 + kFrameAt60Hz;
  for (int i = 0; i < 40; ++i) frames.Frame(now += 1000.0 / 120);
  EXPECT_EQ(frames.Frame(now += 1000.0 / 120), kPassesAt60Hz / 2);
}

TEST_F(StormFramesTest, TheEndOfASweepEndsItsFrameAndThePauseKeepsTheCleanPicture) {
  frames.Start();
  double now = 0;
  int passes = 0;
  int frameCount = 0;
  while (frames.storm().SweepCount == 0 && frameCount < 1000) {
    passes += frames.Frame(now += kFrameAt60Hz);
    ++frameCount;
  }
  EXPECT_EQ(passes, kFirstCycle);
  EXPECT_EQ(pictures.display, pictures.master);
  EXPECT_EQ(frames.storm().ScatterPhase, True);
  // The sweep crosses in a third as many frames as the scatter phase took, at most.
  EXPECT_EQ(frames.batch().sweep, 1);

  // No pass in the frames of the next 100 ms, then a whole batch again.
  const double sweepEnd = now;
  while ((now += kFrameAt60Hz) < sweepEnd + 100) {
    EXPECT_EQ(frames.Frame(now), 0) << now - sweepEnd;
    EXPECT_EQ(pictures.display, pictures.master);
  }
  EXPECT_EQ(frames.Frame(now), kPassesAt60Hz);
  EXPECT_NE(pictures.display, pictures.master);
}

// The pause ends 100 ms after the frame that ended the sweep: a frame at that very time runs its
// passes, one a moment before runs none. (Frames every 16 ms, so that the times are exact.)
TEST_F(StormFramesTest, AFrameAtTheEndOfThePauseRunsItsPasses) {
  frames.Start();
  double now = 0;
  for (int frame = 0; frames.storm().SweepCount == 0 && frame < 1000; ++frame) {
    frames.Frame(now += 16);
  }
  ASSERT_EQ(frames.storm().SweepCount, 1);
  EXPECT_EQ(frames.Frame(now + 99.75), 0);
  EXPECT_GT(frames.Frame(now + 100), 0);
}

TEST(StormFramesSweep, AWideScreensSweepShowsPartWayInItsFrames) {
  LcgRandom generator;
  ScopedRandom use(generator);
  Pictures pictures(1920, 200);
  StormFrames frames(pictures.Display(), pictures.Master());
  frames.Start();
  double now = 0;
  while (frames.storm().ScatterPhase == True) frames.Frame(now += kFrameAt60Hz);
  // 385 sweep passes over ceil(ceil(30000 / 160) / 3) = 63 frames: 7 a frame.
  EXPECT_EQ(frames.batch().sweep, 7);
  frames.Frame(now += kFrameAt60Hz);
  // The frame's last snapshot copy, SweepX + 5 from its place, shows, apart from the blocks
  // smeared over it: from the right edge in with the wind to the right, from the left with the
  // wind to the left.
  const int offset = frames.storm().SweepX + 5;
  const int fromLeft = frames.storm().Direction == Wind::ToRight ? 1 : -1;
  int clean = 0, crossed = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 1920; ++x) {
      const int from = x - fromLeft * offset;
      if (from < 0 || from >= 1920) continue;
      ++crossed;
      if (pictures.At(x, y) == pictures.MasterAt(from, y)) ++clean;
    }
  }
  EXPECT_GT(crossed, 0);
  EXPECT_GT(clean, crossed / 2);
  EXPECT_NE(pictures.display, pictures.master);
}

TEST_F(StormFramesTest, AfterStopNoPassRuns) {
  frames.Start();
  frames.Frame(16);
  const std::vector<std::uint32_t> shown = pictures.display;
  frames.Stop();
  EXPECT_EQ(frames.Frame(33), 0);
  EXPECT_EQ(pictures.display, shown);
  EXPECT_EQ(frames.storm().PassCount, kPassesAt60Hz);
}

// A sweep's frame makes only the snapshot copies that show; at the end of every frame Display
// is what every copy of every pass, done one after the other, leaves.
TEST(StormFramesSweep, EveryFrameEndsWithThePixelsOfAllItsCopies) {
  constexpr int kWide = 1280, kLow = 140;
  ScopedClock noon([] { return TimeOfDay{12, 0, 0, 0}; });
  LcgRandom pageNumbers, referenceNumbers;
  Pictures page(kWide, kLow), reference(kWide, kLow);
  StormFrames frames(page.Display(), page.Master());
  Storm storm;
  storm.ScreenW = kWide;
  storm.ScreenH = kLow;
  {
    ScopedRandom use(pageNumbers);
    frames.Start();
  }
  {
    ScopedRandom use(referenceNumbers);
    StartStorm(storm);
    reference.display = reference.master;
  }
  double now = 0;
  int sweepFrames = 0;
  while (frames.storm().SweepCount < 2) {
    int passes = 0;
    {
      ScopedRandom use(pageNumbers);
      passes = frames.Frame(now += kFrameAt60Hz);
    }
    ScopedRandom use(referenceNumbers);
    for (int i = 0; i < passes; ++i) {
      const PassDrawing d = StormPass(storm);
      if (const auto& s = d.snapshot) {
        CopyPixels(reference.Display(), s->x, s->y, s->width, s->height, reference.Master(), 0, 0);
      }
      if (const auto& b = d.block) {
        CopyPixels(reference.Display(), b->x, b->y, b->width, b->height, reference.Display(),
                   b->srcX, b->srcY);
      }
      if (d.sweepEnded) reference.display = reference.master;
      CountPass(storm);
    }
    if (frames.storm().ScatterPhase != True) ++sweepFrames;
    ASSERT_EQ(page.display, reference.display) << "frame at " << now;
  }
  EXPECT_GT(sweepFrames, 2 * 10);
  EXPECT_GT(frames.batch().sweep, 2);  // frames of several snapshot copies each
}

// Every number 0: each pass copies the block at (0, 0) one pixel up and left onto Display
// itself, so the passes add up inside the block and nothing outside it moves.
TEST(StormFramesBlocks, EachPassCopiesFromWhatTheLastOneLeft) {
  ScriptedRandom script{0.0f};
  ScopedRandom use(script);
  Pictures pictures(kWidth, kHeight);
  StormFrames frames(pictures.Display(), pictures.Master());
  frames.Start();
  ASSERT_EQ(frames.Frame(16), kPassesAt60Hz);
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
}  // namespace orvane::storm
