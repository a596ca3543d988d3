// Numbers in texts: what reads as a number, to which value, and how a number is written.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/steps.h"

namespace orvane {
namespace {

TEST(NumberText, AWholeTextReadsAsOneNumberWithBlanksAroundIt) {
  struct Case {
    std::u16string text;
    std::optional<Double> decimal;  // hexadecimal refused
    std::optional<Double> either;   // hexadecimal allowed
  };
  const std::optional<Double> none;
  // The whole text has to be used up, so "1234abc" and "12 34" give nothing here although a
  // leading number could be read from them. D marks an exponent as E does: "2D2" is 200.
  // Hexadecimal goes up to &HFFFFFFFF, and a ninth digit is refused, as is a decimal too large for
  // a Double, such as "1e999". A line feed does not count as a blank.
  const Case cases[] = {
      {u"1234", 1234, 1234},
      {u"  1234 \t", 1234, 1234},
      {u"-0.5", -0.5, -0.5},
      {u"+7", 7, 7},
      {u".5", 0.5, 0.5},
      {u"5.", 5, 5},
      {u"007", 7, 7},
      {u"1e3", 1000, 1000},
      {u"2D2", 200, 200},
      {u"1.5E-1", 0.15, 0.15},
      {u"0.1", 0.1, 0.1},
      {u"2.5", 2.5, 2.5},
      {u"99999999999999", 99999999999999.0, 99999999999999.0},
      {u"4294967296", 4294967296.0, 4294967296.0},
      {u"12345678901234567890123", 12345678901234567890123.0, 12345678901234567890123.0},
      {u"0.000000000000000000000000001", 1e-27, 1e-27},
      {u"&HFF", none, 255},
      {u"&hc6c5d7", none, 0xC6C5D7},
      {u"&HFFFFFFFF", none, 4294967295.0},
      {u"&H123456789", none, none},
      {u"&H", none, none},
      {u"&HFG", none, none},
      {u"", none, none},
      {u"  ", none, none},
      {u"abc", none, none},
      {u"12 34", none, none},
      {u"1234abc", none, none},
      {u"-", none, none},
      {u".", none, none},
      {u"1e", none, none},
      {u"1e+", none, none},
      {u"1e999", none, none},
      {u"inf", none, none},
      {u"nan", none, none},
      {u"0x10", none, none},
      {u"\n1", none, none},
  };
  for (const auto& c : cases) {
    // Narrowed only for the failure message; the characters in the table are all ASCII, so none is
    // lost.
    const std::string shown(c.text.begin(), c.text.end());
    // An empty optional equals only another empty one, so a refused text cannot pass for one that
    // reads as 0.
    EXPECT_EQ(ReadNumber(std::u16string_view(c.text)), c.decimal) << shown;
    EXPECT_EQ(ReadNumber(std::u16string_view(c.text), HexNumbers::Allowed), c.either) << shown;
  }
}

TEST(NumberText, ReadsTheSameFromEveryKindOfText) {
  EXPECT_EQ(ReadNumber(std::string_view(" -12.75 ")), -12.75);
  EXPECT_EQ(ReadNumber(std::wstring_view(L"&H10"), HexNumbers::Allowed), 16);
}

TEST(NumberText, TheLongestNumberAtTheStartOfAText) {
  struct Case {
    std::u16string text;
    std::size_t used;
    Double value;
  };
  // The count stops where the number does: "1.5e1x" uses five characters for 15, and "-.5.5" ends
  // before its second point. An exponent mark without digits is not used, so "2e-x" is 2 after one
  // character.
  const Case cases[] = {
      {u"1234abc", 4, 1234}, {u"1.5e1x", 5, 15}, {u"1e", 1, 1},  {u"2e-x", 1, 2},
      {u"-.5.5", 3, -0.5},   {u"abc", 0, 0},     {u"--5", 0, 0}, {u"1d+2 ", 4, 100},
  };
  for (const auto& c : cases) {
    Double value = 0;
    EXPECT_EQ(ScanDecimal(std::u16string_view(c.text), value), c.used);
    // A count of 0 means that no number was found; what is then left in the value is not laid down
    // here.
    if (c.used != 0) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(NumberText, NumbersAreWrittenWithFifteenSignificantDigits) {
  struct Case {
    Double value;
    std::wstring text;
  };
  // 999999999999999 still fits in fifteen digits and is written out, while 1e15 needs sixteen and
  // gets an exponent. At the small end the change comes between 0.0001 and 0.00001.
  const Case cases[] = {
      {0, L"0"},
      {12, L"12"},
      {-1, L"-1"},
      {4294967295.0, L"4294967295"},
      {999999999999999.0, L"999999999999999"},
      {1e15, L"1e+15"},
      {2.5, L"2.5"},
      {-0.125, L"-0.125"},
      {0.1, L"0.1"},
      {1.0 / 3.0, L"0.333333333333333"},
      {123456.789, L"123456.789"},
      {0.0001, L"0.0001"},
      {0.00001, L"1e-05"},
      {1.5e20, L"1.5e+20"},
      {6.02214076e23, L"6.02214076e+23"},
      {1e-300, L"1e-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  // Infinity and NaN have no text, so the call throws instead of returning one.
  EXPECT_THROW(NumberText(std::numeric_limits<Double>::infinity()), StepFailed);
  EXPECT_THROW(NumberText(std::nan("")), StepFailed);
}

}  // namespace
}  // namespace orvane
