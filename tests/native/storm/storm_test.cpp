#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "scripted_random.h"
#include "storm/storm.h"

namespace orvane::storm {
namespace {

constexpr Single kJustBelowOne = 0.99999994f;

Storm Started(Integer width, Integer height) {
  Storm s;
  s.ScreenW = width;
  s.ScreenH = height;
  StartStorm(s);
  return s;
}

// One whole pass as the form runs it, without the drawing and the messages.
PassDrawing Pass(Storm& s) {
  PassDrawing drawing = StormPass(s);
  CountPass(s);
  return drawing;
}

int PassesWhile(Storm& s, Integer scatter) {
  int passes = 0;
  while (s.ScatterPhase == scatter) {
    Pass(s);
    ++passes;
  }
  return passes;
}

TEST(Storm, StartDrawsOneNumberForTheDirectionAndSetsTheRest) {
  struct Case {
    Single r;
    Wind direction;
    Integer spreadX;
  };
  const Case cases[] = {{0.0f, Wind::ToRight, 6},        {0.25f, Wind::ToRight, 6},
                        {0.49999997f, Wind::ToRight, 6}, {0.5f, Wind::ToLeft, -6},
                        {0.75f, Wind::ToLeft, -6},       {kJustBelowOne, Wind::ToLeft, -6}};
  for (const Case& c : cases) {
    ScriptedRandom script{c.r};
    ScopedRandom use(script);
    ScopedClock clock(AQuarterPastOne);
    const Storm s = Started(1024, 768);
    // Seeded from the time of day before the direction's number is drawn.
    EXPECT_EQ(script.events, (std::vector<std::string>{"seed(47655.25)", "draw"}));
    EXPECT_EQ(s.Direction, c.direction) << c.r;
    EXPECT_EQ(s.SpreadX, c.spreadX) << c.r;
    EXPECT_EQ(s.Running, True);
    EXPECT_EQ(s.ScatterPhase, True);
    EXPECT_EQ(s.SweepX, 1024);
    EXPECT_EQ(s.PassCount, 0);
    EXPECT_EQ(s.SweepCount, 0);
    EXPECT_EQ(s.BlockW, 128);
    EXPECT_EQ(s.BlockH, 128);
    EXPECT_EQ(s.BiasX, 1);
    EXPECT_EQ(s.BiasY, 1);
    EXPECT_EQ(s.SpreadY, 2);
  }
}

TEST(Storm, FirstScatterLasts30001PassesAndEveryLaterOne30000) {
  LcgRandom rng;
  ScopedRandom use(rng);
  Storm s = Started(1024, 768);
  EXPECT_EQ(PassesWhile(s, True), 30001);
  for (int cycle = 0; cycle < 3; ++cycle) {
    EXPECT_EQ(PassesWhile(s, False), 205);
    EXPECT_EQ(PassesWhile(s, True), 30000) << cycle;
  }
}

TEST(Storm, SweepPassesStepFromTheScreenWidthDownToTheLastValueNotBelowZero) {
  struct Case {
    Integer width;
    int passes;
    Integer lastSweepX;
  };
  for (const Case c : {Case{1024, 205, 4}, Case{800, 161, 0}, Case{1, 1, 1}}) {
    for (Single directionR : {0.25f, 0.75f}) {
      ScriptedRandom script{directionR, 0.5f};
      ScopedRandom use(script);
      Storm s = Started(c.width, 768);
      PassesWhile(s, True);
      std::vector<Integer> positions;
      while (s.ScatterPhase == False) {
        positions.push_back(s.SweepX);
        Pass(s);
      }
      ASSERT_EQ(static_cast<int>(positions.size()), c.passes) << c.width;
      for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i], c.width - 5 * static_cast<int>(i));
      }
      EXPECT_EQ(positions.back(), c.lastSweepX);
      EXPECT_EQ(s.SweepX, c.width);
      EXPECT_EQ(s.PassCount, 1);  // the pass that ended the sweep counts for the next scatter
    }
  }
}

// The snapshot copies of the first and the last pass of a sweep, by direction.
TEST(Storm, SnapshotEntersAtTheWindsSideAndLeavesTheLastStripToTheReset) {
  struct Case {
    Single directionR;
    Integer width;
    SnapshotCopy first, last;
  };
  const Case cases[] = {
      {0.25f, 1024, {1024, 0, 0, 768}, {4, 0, 1020, 768}},       // 4 pixels left at the left edge
      {0.75f, 1024, {-1024, 0, 1024, 768}, {-4, 0, 1024, 768}},  // and at the right edge
      {0.25f, 800, {800, 0, 0, 768}, {0, 0, 800, 768}},          // the last copy is in place
      {0.75f, 800, {-800, 0, 800, 768}, {0, 0, 800, 768}},
  };
  for (const Case& c : cases) {
    ScriptedRandom script{c.directionR, 0.5f};
    ScopedRandom use(script);
    Storm s = Started(c.width, 768);
    PassesWhile(s, True);
    std::vector<PassDrawing> sweep;
    while (s.ScatterPhase == False) sweep.push_back(Pass(s));
    ASSERT_TRUE(sweep.front().snapshot && sweep.back().snapshot);
    EXPECT_EQ(*sweep.front().snapshot, c.first) << c.width << " " << c.directionR;
    EXPECT_EQ(*sweep.back().snapshot, c.last) << c.width << " " << c.directionR;
    for (std::size_t i = 0; i + 1 < sweep.size(); ++i) ASSERT_FALSE(sweep[i].sweepEnded);
    EXPECT_TRUE(sweep.back().sweepEnded);
    EXPECT_TRUE(sweep.back().block.has_value());  // the last pass smears before the reset
  }
}

TEST(Storm, WindAndSweepSideChangeAfterEveryFourthSweep) {
  for (Wind startDirection : {Wind::ToRight, Wind::ToLeft}) {
    const Wind other = startDirection == Wind::ToRight ? Wind::ToLeft : Wind::ToRight;
    LcgRandom rng;
    ScopedRandom use(rng);
    Storm s = Started(1024, 768);
    s.Direction = startDirection;  // as if the first number had said so
    s.SpreadX = startDirection == Wind::ToRight ? 6 : -6;
    for (int sweep = 1; sweep <= 12; ++sweep) {
      PassesWhile(s, True);
      const Wind expected = ((sweep - 1) / 4) % 2 == 0 ? startDirection : other;
      ASSERT_EQ(s.Direction, expected) << "sweep " << sweep;
      ASSERT_EQ(s.SpreadX, expected == Wind::ToRight ? 6 : -6) << "sweep " << sweep;
      const PassDrawing first = Pass(s);
      ASSERT_TRUE(first.snapshot.has_value());
      // From the right edge the copy starts there, 0 wide; from the left it lies wholly left.
      EXPECT_EQ(first.snapshot->x, expected == Wind::ToRight ? 1024 : -1024) << "sweep " << sweep;
      PassesWhile(s, False);
      EXPECT_EQ(s.SweepCount, sweep % 4);
    }
  }
}

TEST(Storm, DriftsFollowTheWindWithTiesToEven) {
  struct Case {
    Single r;
    Integer driftRight, driftLeft, driftY;
  };
  const Case cases[] = {
      {0.25f, 0, -2, 0},  // 6r - 1 = 0.5, -6r - 1 = -2.5, 2r - 1 = -0.5: all ties
      {0.75f, 4, -6, 0},  // 3.5, -5.5, 0.5
      {0.0f, -1, -1, -1}, {0.125f, 0, -2, -1}, {0.375f, 1, -3, 0}, {kJustBelowOne, 5, -7, 1},
  };
  // The same rules in both phases: a sweep pass drifts its block as a scatter pass does.
  for (const Case& c : cases) {
    for (Integer spread : {6, -6}) {
      for (Integer scatter : {True, False}) {
        ScriptedRandom script{0.5f, c.r, c.r, c.r, c.r};
        ScopedRandom use(script);
        Storm s = Started(1024, 768);
        s.SpreadX = spread;
        s.ScatterPhase = scatter;
        StormPass(s);
        EXPECT_EQ(s.DriftX, spread > 0 ? c.driftRight : c.driftLeft)
            << c.r << " " << spread << " " << scatter;
        EXPECT_EQ(s.DriftY, c.driftY) << c.r << " " << scatter;
      }
    }
  }
}

TEST(Storm, ScatterPassCopiesOneBlockByItsDrift) {
  ScriptedRandom script{0.25f, 0.5f, 0.25f, 0.75f, kJustBelowOne};
  ScopedRandom use(script);
  Storm s = Started(1024, 768);
  const PassDrawing d = StormPass(s);
  EXPECT_EQ(s.SrcX, 448);  // 896 x 0.5
  EXPECT_EQ(s.SrcY, 160);  // 640 x 0.25
  EXPECT_EQ(s.DriftX, 4);
  EXPECT_EQ(s.DriftY, 1);
  EXPECT_FALSE(d.snapshot.has_value());
  EXPECT_FALSE(d.sweepEnded);
  ASSERT_TRUE(d.block.has_value());
  EXPECT_EQ(*d.block, (BlockCopy{452, 161, 128, 128, 448, 160}));
}

TEST(Storm, ProductsAreRoundedOnlyOnceFromTheExactValue) {
  // 896 x r is 2.50000006 exactly; in Single arithmetic it would be 2.5 and round to 2.
  const Single r = std::bit_cast<Single>(std::uint32_t{0x3b36db6e});
  ScriptedRandom script{0.25f, r, 0.0f, 0.0f, 0.0f};
  ScopedRandom use(script);
  Storm s = Started(1024, 768);
  StormPass(s);
  EXPECT_EQ(s.SrcX, 3);
}

TEST(Storm, TheRangeIsMeasuredWith128WhateverTheBlockSize) {
  ScriptedRandom script{0.25f, kJustBelowOne, kJustBelowOne, 0.5f, 0.5f};
  ScopedRandom use(script);
  Storm s = Started(1024, 768);
  s.BlockW = 64;
  s.BlockH = 32;
  const PassDrawing d = StormPass(s);
  EXPECT_EQ(s.SrcX, 896);
  EXPECT_EQ(s.SrcY, 640);
  ASSERT_TRUE(d.block.has_value());
  EXPECT_EQ(d.block->width, 64);
  EXPECT_EQ(d.block->height, 32);
}

TEST(Storm, SweepBlocksFollowTheSweepAndComeFromAboveTheTopBelow128) {
  struct Case {
    Integer sweepX;
    Single r;
    Integer srcY;
  };
  const Case cases[] = {{1024, 0.5f, 448},        {128, kJustBelowOne, 0},  {124, 0.75f, -3},
                        {4, kJustBelowOne, -124}, {0, kJustBelowOne, -128}, {0, 0.0f, 0}};
  for (const Case& c : cases) {
    ScriptedRandom script{0.25f, 0.5f, c.r, 0.5f, 0.5f};
    ScopedRandom use(script);
    Storm s = Started(800, 600);
    s.ScatterPhase = False;
    s.SweepX = c.sweepX;
    const PassDrawing d = StormPass(s);
    EXPECT_EQ(s.SrcY, c.srcY) << c.sweepX << " " << c.r;
    ASSERT_TRUE(d.block.has_value());
    EXPECT_EQ(d.block->srcY, c.srcY);
  }
  // Over whole sweeps a block's top edge goes negative only once the sweep is below 128.
  LcgRandom rng;
  ScopedRandom use(rng);
  Storm s = Started(1024, 768);
  bool sawNegative = false;
  for (int sweeps = 0; sweeps < 3;) {
    const Integer sweepX = s.SweepX;
    const bool sweeping = s.ScatterPhase == False;
    Pass(s);
    if (!sweeping) continue;
    if (s.SrcY < 0) {
      sawNegative = true;
      ASSERT_LT(sweepX, 128);
      ASSERT_GE(s.SrcY, sweepX - 128);
    }
    if (s.ScatterPhase != False) ++sweeps;
  }
  EXPECT_TRUE(sawNegative);
}

TEST(Storm, EveryPassDrawsExactlyFourNumbers) {
  ScriptedRandom script{0.1f, 0.9f, 0.3f, 0.7f, 0.5f};
  ScopedRandom use(script);
  Storm s = Started(1024, 768);
  ASSERT_EQ(script.draws(), 1);
  int passes = 0;
  int sweepsSeen = 0;
  while (sweepsSeen < 2) {
    const int before = script.draws();
    const PassDrawing d = Pass(s);
    ASSERT_EQ(script.draws() - before, 4) << "pass " << passes;
    ++passes;
    if (d.sweepEnded) ++sweepsSeen;
  }
  EXPECT_EQ(passes, 30001 + 205 + 30000 + 205);
  EXPECT_EQ(script.draws(), 1 + 4 * passes);
}

TEST(Storm, AnOverflowFailsOnlyItsOwnStep) {
  // A drift that cannot happen with the real factors, to show the rule: the sum overflows, the
  // block copy is skipped, and the rest of the pass still runs.
  ScriptedRandom script{0.25f, kJustBelowOne, 0.0f, kJustBelowOne, 0.5f};
  ScopedRandom use(script);
  Storm s = Started(32767, 768);
  s.ScatterPhase = False;
  s.SpreadX = 32767;
  const PassDrawing d = StormPass(s);
  EXPECT_EQ(s.SrcX, 32639);
  EXPECT_EQ(s.DriftX, 32766);
  EXPECT_FALSE(d.block.has_value());
  ASSERT_TRUE(d.snapshot.has_value());
  EXPECT_EQ(s.SweepX, 32762);
  EXPECT_EQ(script.draws(), 5);
}

TEST(Storm, AZeroWideScreenSweepsInOnePass) {
  // The width that an overflowing screen leaves behind: the storm still runs, over nothing.
  ScriptedRandom script{0.75f, 0.5f};
  ScopedRandom use(script);
  Storm s = Started(0, 768);
  PassesWhile(s, True);
  const PassDrawing d = Pass(s);
  EXPECT_TRUE(d.sweepEnded);
  ASSERT_TRUE(d.block.has_value());
  EXPECT_EQ(d.block->srcX, -64);
}

}  // namespace
}  // namespace orvane::storm
