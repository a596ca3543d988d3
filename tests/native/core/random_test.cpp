/*
 * Checks the seeded generator, its scripted replacement and the clock behind the seed. Randomize
 * seeds the generator in use from the clock in use, and Rnd draws the next value from that
 * generator.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scripted_random.h"

namespace orvane {
namespace {

TEST(Random, ProductionValuesAreUniformSinglesInTheUnitInterval) {
  LcgRandom rng;
  rng.Seed(43210.5f);
  int buckets[10] = {};
  for (int i = 0; i < 100000; ++i) {
    const Single r = rng.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ++buckets[static_cast<int>(r * 10)];
  }
  // The seed is fixed, so the counts repeat from run to run. Chance alone would spread a bucket by
  // about 95 around 10000, which leaves 500 as a wide margin.
  for (int count : buckets) EXPECT_NEAR(count, 10000, 500);
}

TEST(Random, SeedsFromDifferentMomentsGiveDifferentSequences) {
  std::set<Single> firsts;
  for (Single seconds : {0.0f, 1.0f, 1.5f, 3600.25f, 86399.9f}) {
    LcgRandom rng;
    rng.Seed(seconds);
    firsts.insert(rng.Next());
  }
  EXPECT_EQ(firsts.size(), 5u);
}

TEST(Random, ScriptedValuesReachTheCallersInOrder) {
  ScriptedRandom script{0.25f, 0.75f};
  ScopedRandom use(script);
  Randomize();
  EXPECT_EQ(Rnd(), 0.25f);
  EXPECT_EQ(Rnd(), 0.75f);
  // A script starts over after its last value, so the third draw gives the first one again.
  EXPECT_EQ(Rnd(), 0.25f);
  EXPECT_EQ(script.draws(), 3);
  EXPECT_EQ(script.seeds(), 1);
}

TEST(Random, SecondsSinceMidnightStayWithinADay) {
  const Single s = SecondsSinceMidnight();
  EXPECT_GE(s, 0.0f);
  EXPECT_LT(s, 86400.0f);
}

TEST(Random, SecondsSinceMidnightFromTheTimeOfDay) {
  struct Case {
    TimeOfDay time;
    Single seconds;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0.0f},
      {{0, 0, 0, 500}, 0.5f},
      {{0, 0, 1, 0}, 1.0f},
      {{0, 1, 0, 0}, 60.0f},
      {{1, 0, 0, 0}, 3600.0f},
      {{13, 14, 15, 250}, 47655.25f},
      {{23, 59, 59, 999}, 86399.999f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsSinceMidnight(c.time), c.seconds)
        << c.time.hour << ":" << c.time.minute << ":" << c.time.second << "." << c.time.millisecond;
  }
}

TEST(Random, TheSeedComesFromTheClockInUse) {
  ScriptedRandom script{0.5f};
  ScopedRandom use(script);
  {
    ScopedClock clock(AQuarterPastOne);
    Randomize();
  }
  // 13:14:15.250 is 46800 + 840 + 15.25 = 47655.25 seconds, and the script records the seed it was
  // given as text.
  EXPECT_EQ(script.events, std::vector<std::string>{"seed(47655.25)"});
}

}  // namespace
}  // namespace orvane
