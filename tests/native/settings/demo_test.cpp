#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/steps.h"
#include "scripted_random.h"
#include "settings/demo.h"

namespace orvane::settings {
namespace {

constexpr Single kBelowOne = 0.99999994f;  // the largest Single under 1

DemoState Started() {
  DemoState state;
  ScriptedRandom script{0.5f};
  ScopedRandom use(script);
  StartDemo(state);
  return state;
}

TEST(Demo, StartSetsTheConstantsAndSeedsOnceFromTheTimeOfDay) {
  DemoState state;
  ScriptedRandom script{0.5f};
  ScopedRandom use(script);
  ScopedClock clock(AQuarterPastOne);
  StartDemo(state);
  EXPECT_EQ(state.Running, True);
  EXPECT_EQ(state.BlockW, 16);
  EXPECT_EQ(state.BlockH, 16);
  EXPECT_EQ(state.SpreadX, -2);
  EXPECT_EQ(state.SpreadY, 2);
  EXPECT_EQ(state.BiasX, 1);
  EXPECT_EQ(state.BiasY, 1);
  EXPECT_EQ(script.events, std::vector<std::string>{"seed(47655.25)"});
}

TEST(Demo, EachPassDrawsFourNumbersInOrder) {
  DemoState state = Started();
  ScriptedRandom script{0.5f, 0.25f, 0.9f, 0.1f};
  ScopedRandom use(script);
  PickBlock(state, 450, 262);
  EXPECT_EQ(script.draws(), 4);
  EXPECT_EQ(state.SrcX, 217);   // 434 x 0.5
  EXPECT_EQ(state.SrcY, 62);    // 246 x 0.25 = 61.5, to even
  EXPECT_EQ(state.DriftX, -3);  // -2 x 0.9 - 1
  EXPECT_EQ(state.DriftY, -1);  // 2 x 0.1 - 1
  EXPECT_EQ(PickedCopy(state), (storm::BlockCopy{214, 61, 16, 16, 217, 62}));
}

TEST(Demo, DriftRules) {
  struct Case {
    Single r;
    Integer driftX, driftY;
  };
  const Case cases[] = {
      {0.0f, -1, -1}, {0.2499f, -1, -1}, {0.25f, -2, 0},     {0.5f, -2, 0},
      {0.75f, -2, 0}, {0.7501f, -3, 1},  {kBelowOne, -3, 1},
  };
  for (const Case& c : cases) {
    DemoState state = Started();
    ScriptedRandom script{0.0f, 0.0f, c.r, c.r};
    ScopedRandom use(script);
    PickBlock(state, 450, 262);
    EXPECT_EQ(state.DriftX, c.driftX) << "r " << c.r;
    EXPECT_EQ(state.DriftY, c.driftY) << "r " << c.r;
  }
}

// Where one pick puts the block's source, from the first two draws and the picture's size; a
// source that does not fit an Integer keeps the one before.
TEST(Demo, SourcesStayInsideThePictureTakenFromEachPass) {
  struct Case {
    const char* name;
    Single rx, ry;
    Single width, height;
    Integer srcXBefore;
    Integer srcX, srcY;
  };
  const Case cases[] = {
      {"the lowest draws", 0.0f, 0.0f, 450, 262, 0, 0, 0},
      {"the highest draws", kBelowOne, kBelowOne, 450, 262, 0, 434, 246},
      {"a smaller picture, the size taken from this pass", kBelowOne, kBelowOne, 100, 50, 0, 84,
       34},
      {"(70000 - 16) x r is no Integer", kBelowOne, 0.5f, 70000, 262, 7, 7, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoState state = Started();
    state.SrcX = c.srcXBefore;
    ScriptedRandom script{c.rx, c.ry, 0.5f, 0.5f};
    ScopedRandom use(script);
    PickBlock(state, c.width, c.height);
    EXPECT_EQ(state.SrcX, c.srcX);
    EXPECT_EQ(state.SrcY, c.srcY);
    EXPECT_EQ(script.draws(), 4);
  }
}

TEST(Demo, BlocksOnlyMoveLeftAndNeverReachTheRightmostColumn) {
  DemoState state = Started();
  LcgRandom rng;
  rng.Seed(12345.0f);
  ScopedRandom use(rng);
  int rightmost = 0, lowest = 0, highest = 0;
  for (int pass = 0; pass < 200000; ++pass) {
    PickBlock(state, 450, 262);
    const storm::BlockCopy copy = PickedCopy(state);
    ASSERT_LT(copy.x, copy.srcX);
    ASSERT_LE(std::abs(copy.y - copy.srcY), 1);
    ASSERT_LE(copy.srcX + copy.width, 450);
    ASSERT_LE(copy.srcY + copy.height, 262);
    rightmost = std::max(rightmost, copy.x + copy.width - 1);
    lowest = std::min<int>(lowest, copy.y);
    highest = std::max(highest, copy.y + copy.height - 1);
  }
  EXPECT_EQ(rightmost, 448);  // reached, and column 449 never written
  EXPECT_EQ(lowest, -1);
  EXPECT_EQ(highest, 262);
}

TEST(Demo, ACornerOutsideTheIntegerRangeFailsTheCopy) {
  DemoState state = Started();
  state.SrcX = -32768;
  state.DriftX = -1;
  EXPECT_THROW(PickedCopy(state), StepFailed);
}

}  // namespace
}  // namespace orvane::settings
