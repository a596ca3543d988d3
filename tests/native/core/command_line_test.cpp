/*
 * Checks the way from a raw command line to a mode and a handle. ArgumentText cuts off the program
 * name, ModeLetter and HandleText both read the text that is left, and LeadingNumber turns the
 * start of a text into a value.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(CommandLine, ArgumentTextFollowsTheProgramNameQuotedOrNot) {
  struct Case {
    std::u16string line, argument;
  };
  // A quote that is never closed takes in the whole line, so the argument is empty. Blanks and
  // tabs before the argument go, one at its end stays.
  const Case cases[] = {
      {u"Orvane.scr /s", u"/s"},
      {u"\"C:\\Program Files\\Orvane.scr\" /p 1234", u"/p 1234"},
      {u"\"C:\\x y\\Orvane.scr\"/c", u"/c"},
      {u"C:\\WINDOWS\\ORVANE.SCR    \t /S", u"/S"},
      {u"Orvane.scr", u""},
      {u"\"Orvane.scr\"", u""},
      {u"Orvane.scr /s more text ", u"/s more text "},
      {u"\"unterminated /s", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentText(c.line), c.argument);
}

TEST(CommandLine, ModeLetterAndHandleText) {
  struct Case {
    std::u16string argument, letter, handle;
  };
  // The first character is skipped whatever it is: "xs" gives S, a lone "s" nothing.
  const Case cases[] = {
      {u"/s", u"S", u""},
      {u"-s", u"S", u""},
      {u"xs", u"S", u""},
      {u"/S more", u"S", u"more"},
      {u"s", u"", u""},
      {u"", u"", u""},
      {u"/p 1234", u"P", u"1234"},
      {u"/p:1234", u"P", u"1234"},
      {u"/a", u"A", u""},
      {u"/c 123", u"C", u"123"},
      {u"/\u00e9", u"\u00e9", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModeLetter(c.argument), c.letter);
    EXPECT_EQ(HandleText(c.argument), c.handle);
  }
}

TEST(CommandLine, TheLeadingNumberSkipsBlanksTabsAndLineFeedsAnywhere) {
  struct Case {
    std::u16string text;
    Double value;
  };
  // Blanks go even between digits, but a carriage return ends the number: "1\r2" is 1.
  const Case cases[] = {
      {u"1234", 1234}, {u"1234abc", 1234},    {u"12 34", 1234},
      {u"", 0},        {u"\t12\n34\t", 1234}, {u"abc", 0},
      {u" -5", -5},    {u"1.5e1x", 15},       {u"99999999999999", 99999999999999.0},
      {u"1e", 1},      {u"--5", 0},           {u"1\r2", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value);
}

}  // namespace
}  // namespace orvane
