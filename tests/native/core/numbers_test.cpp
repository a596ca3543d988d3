/*
 * Lays down the rules for converting and calculating with the small number types, and for the
 * steps that carry on after a failure. A result that does not fit throws StepFailed; Step, Holds
 * and StepOr catch it and report it in their return value. The tests of Step and Holds use
 * ToInteger(1e9) as the failing call, so they depend on its range check.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/steps.h"

namespace orvane {
namespace {

TEST(Numbers, ConversionsRoundToNearestWithTiesToEven) {
  struct Case {
    Double value;
    Long expected;
  };
  // The range applies to the rounded value: 2147483647.4 lies above the largest Long but rounds
  // down to it. The lowest Long is written as a subtraction because 2147483648 does not fit in a
  // 32-bit int.
  const Case cases[] = {{0.5, 0},
                        {1.5, 2},
                        {2.5, 2},
                        {-0.5, 0},
                        {-1.5, -2},
                        {-2.5, -2},
                        {2.4999, 2},
                        {2.5001, 3},
                        {1e3, 1000},
                        {-7.0, -7},
                        {2147483647.4, 2147483647},
                        {-2147483648.4, -2147483647 - 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToLong(c.value), c.expected) << c.value;
    // One table serves both conversions; the rows beyond 16 bits, such as the last two, would make
    // ToInteger throw.
    if (c.expected >= -32768 && c.expected <= 32767) {
      EXPECT_EQ(ToInteger(c.value), c.expected) << c.value;
    }
  }
}

TEST(Numbers, ConversionsOutsideTheRangeFail) {
  // 32767.5 is a tie whose even neighbour is 32768, one too many, whereas 32767.4 rounds down and
  // fits.
  const Double integerFailures[] = {32767.5,
                                    32768.0,
                                    -32768.6,
                                    1e10,
                                    std::numeric_limits<Double>::quiet_NaN(),
                                    std::numeric_limits<Double>::infinity()};
  for (Double v : integerFailures) EXPECT_THROW(ToInteger(v), StepFailed) << v;
  EXPECT_EQ(ToInteger(32767.4), 32767);
  EXPECT_EQ(ToInteger(-32768.5), -32768);  // the tie goes to the even end, which fits
  EXPECT_THROW(ToLong(2147483647.5), StepFailed);
  EXPECT_THROW(ToLong(99999999999999.0), StepFailed);
  // 255.5 goes to the even 256 and -0.6 to -1, both outside a byte; -0.5 goes to 0 and fits.
  EXPECT_THROW(ToByte(255.5), StepFailed);
  EXPECT_THROW(ToByte(-0.6), StepFailed);
  EXPECT_EQ(ToByte(-0.5), 0);
  EXPECT_THROW(ToInteger(Long{40000}), StepFailed);
  EXPECT_EQ(ToInteger(Long{-32768}), -32768);
}

TEST(Numbers, IntegerArithmeticFailsInsteadOfWrapping) {
  EXPECT_EQ(AddInteger(32000, 767), 32767);
  EXPECT_THROW(AddInteger(32000, 768), StepFailed);
  EXPECT_EQ(SubInteger(-32000, 768), -32768);
  EXPECT_THROW(SubInteger(-32000, 769), StepFailed);
  // In 16 bits -32768 has no positive counterpart, since the largest value is 32767.
  EXPECT_THROW(NegInteger(-32768), StepFailed);
  EXPECT_EQ(NegInteger(1024), -1024);
}

TEST(Numbers, IntegerDivisionTruncatesTowardZero) {
  EXPECT_EQ(DivLong(15, 2), 7);
  EXPECT_EQ(DivLong(-15, 2), -7);
  EXPECT_EQ(DivLong(-15, 3), -5);
  EXPECT_EQ(DivLong(15360, 15), 1024);
  EXPECT_THROW(DivLong(1, 0), StepFailed);
}

TEST(Numbers, BooleansAndColours) {
  EXPECT_EQ(True, -1);
  EXPECT_EQ(False, 0);
  EXPECT_EQ(ToBoolean(true), -1);
  // Red is in the lowest byte and blue in the third, so a blue of 30, 0x1E, gives 0x1E0000.
  EXPECT_EQ(Rgb(0, 0, 30), 0x1E0000);
  EXPECT_EQ(Rgb(220, 220, 250), 0xFADCDC);
  EXPECT_THROW(Rgb(0, 0, 256), StepFailed);
}

TEST(Steps, AFailingStepIsSkippedAndTheNextOneRuns) {
  std::vector<int> ran;
  const bool first = Step([&] {
    ran.push_back(1);
    (void)ToInteger(1e9);
    ran.push_back(2);  // never reached: the rest of the failing statement is skipped
  });
  const bool second = Step([&] { ran.push_back(3); });
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(Steps, ATestThatFailsToEvaluateCountsAsMet) {
  // The comparison is never made: the conversion throws first and Holds turns that into true. A
  // branch guarded by Holds therefore runs when its test cannot be evaluated.
  EXPECT_TRUE(Holds([] { return ToInteger(1e9) == 0; }));
  EXPECT_FALSE(Holds([] { return ToInteger(1.0) == 0; }));
}

TEST(Steps, ATrapRunsItsRecoveryAndResumes) {
  int recovered = 0;
  EXPECT_FALSE(StepOr([] { throw StepFailed{}; }, [&] { ++recovered; }));
  // The recovery is passed again but must not run for a step that succeeds, so the count stays at
  // 1.
  EXPECT_TRUE(StepOr([] {}, [&] { ++recovered; }));
  EXPECT_EQ(recovered, 1);
}

}  // namespace
}  // namespace orvane
