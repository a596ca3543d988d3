/*
 * Checks how the hack's arguments, together with the window that XScreenSaver passes in the
 * environment, become either an Options or an OptionError. The tests go through Parse, which
 * passes the variable's value in as a plain argument, so the real environment plays no part.
 * Accepted adds the check that parsing succeeded, while the table of refusals calls Parse itself
 * and looks into the message.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hack/options/options.h"

namespace orvane::hack {
namespace {

// The views point into string literals, which last for the whole run, so passing them around by
// value leaves nothing dangling.
std::variant<Options, OptionError> Parse(std::vector<std::string_view> args,
                                         const char* xscreensaverWindow = nullptr) {
  return ParseOptions(args, xscreensaverWindow);
}

Options Accepted(std::vector<std::string_view> args, const char* xscreensaverWindow = nullptr) {
  const auto parsed = Parse(std::move(args), xscreensaverWindow);
  // The streamed part is evaluated only when the check fails, so std::get does not throw for
  // accepted arguments.
  EXPECT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<OptionError>(parsed).message;
  // EXPECT_TRUE does not end the test, so a refusal still needs something to return; the caller
  // then goes on with the defaults.
  return std::holds_alternative<Options>(parsed) ? std::get<Options>(parsed) : Options{};
}

TEST(Options, NothingGivenMeansItsOwnWindowAtTheHacksUsualPace) {
  const Options o = Accepted({});
  EXPECT_EQ(o.target, Target::OwnWindow);
  EXPECT_EQ(o.delayMicros, 10000);
  EXPECT_EQ(o.passesPerFrame, 96);
  EXPECT_FALSE(o.fps);
  EXPECT_FALSE(o.help);
}

TEST(Options, TheTargetWindow) {
  struct Case {
    std::vector<std::string_view> args;
    const char* environment;
    Target target;
    std::uint32_t window;
  };
  // The variable matters only when --root is in force, and an empty one counts as unset, which
  // leaves the real root window. A window number may be decimal or hexadecimal: 4194305 and
  // 0x400001 are the same one. When several target options are given the last replaces the earlier
  // ones entirely, so "--window-id 5 --root" with "0x9" in the variable gives window 9, not 5.
  const Case cases[] = {
      {{"--root"}, nullptr, Target::Root, 0},
      {{"--root"}, "", Target::Root, 0},
      // The daemon's window, in the form xscreensaver-gfx writes it.
      {{"--root"}, "0x1a00007", Target::Given, 0x1a00007},
      {{"--root"}, "4194311", Target::Given, 4194311},
      {{"-root"}, "0x2c", Target::Given, 0x2c},
      // Without --root the variable is not looked at.
      {{}, "0x1a00007", Target::OwnWindow, 0},
      {{"--window"}, "0x1a00007", Target::OwnWindow, 0},
      {{"--window-id", "0x400001"}, nullptr, Target::Given, 0x400001},
      {{"--window-id", "0X400001"}, nullptr, Target::Given, 0x400001},
      {{"--window-id", "4194305"}, nullptr, Target::Given, 4194305},
      {{"-window-id", "17"}, nullptr, Target::Given, 17},
      // The last of them counts, as with XScreenSaver's hacks.
      {{"--root", "--window"}, nullptr, Target::OwnWindow, 0},
      {{"--window", "--root"}, nullptr, Target::Root, 0},
      {{"--window-id", "5", "--window"}, nullptr, Target::OwnWindow, 0},
      {{"--window-id", "5", "--root"}, "0x9", Target::Given, 9},
  };
  for (const Case& c : cases) {
    const Options o = Accepted(c.args, c.environment);
    EXPECT_EQ(o.target, c.target) << c.args.size() << " " << (c.environment ? c.environment : "");
    EXPECT_EQ(o.window, c.window) << c.args.size();
    // Set by the daemon alone: with it, whatever the command line, XScreenSaver started it.
    EXPECT_EQ(o.underDaemon, c.environment != nullptr && *c.environment != '\0');
  }
}

TEST(Options, DelayBatchAndFps) {
  // The ends of both ranges are accepted: 0 to 10000000 for the delay and 1 to 1000 for the batch.
  // The table of refusals below holds the values just outside them. A repeated option keeps its
  // last value, so 5 followed by 7 gives 7.
  EXPECT_EQ(Accepted({"--delay", "10000"}).delayMicros, 10000);
  EXPECT_EQ(Accepted({"--batch", "1"}).passesPerFrame, 1);
  EXPECT_EQ(Accepted({"-batch", "1000", "--delay", "0"}).passesPerFrame, 1000);
  EXPECT_EQ(Accepted({"-delay", "0"}).delayMicros, 0);
  EXPECT_EQ(Accepted({"--delay", "10000000"}).delayMicros, 10'000'000);
  EXPECT_EQ(Accepted({"--delay", "5", "--delay", "7"}).delayMicros, 7);
  EXPECT_TRUE(Accepted({"--fps"}).fps);
  EXPECT_TRUE(Accepted({"-fps", "--root"}).fps);
  EXPECT_TRUE(Accepted({"--help"}).help);
  EXPECT_TRUE(Accepted({"--root", "--help", "--delay", "3"}).help);
  EXPECT_FALSE(Accepted({"--help"}).version);
  EXPECT_TRUE(Accepted({"--version"}).version);
  EXPECT_TRUE(Accepted({"-version", "--root"}).version);
}

TEST(Options, RefusedWithAMessageNamingWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    const char* environment;
    std::string_view named;  // the message quotes or names this
  };
  // An option that needs a value takes the next argument whatever it looks like, so in
  // "--window-id --fps" the second is refused as a window number. A number must fill its whole
  // argument, which rules out "5us" and "0x1g", and a window number must be at least 1 and fit in
  // 32 bits. A bad value in the variable is an error too, not a reason to fall back to the root
  // window.
  const Case cases[] = {
      {{"--bogus"}, nullptr, "'--bogus'"},
      {{"root"}, nullptr, "'root'"},
      {{"---root"}, nullptr, "'---root'"},
      {{"--root=1"}, nullptr, "'--root=1'"},
      {{"--fps", "extra"}, nullptr, "'extra'"},
      {{"-"}, nullptr, "'-'"},
      {{""}, nullptr, "''"},
      {{"--delay"}, nullptr, "--delay"},
      {{"--delay", "-1"}, nullptr, "'-1'"},
      {{"--delay", "ten"}, nullptr, "'ten'"},
      {{"--delay", "10000001"}, nullptr, "'10000001'"},
      {{"--delay", "5us"}, nullptr, "'5us'"},
      {{"--delay", ""}, nullptr, "''"},
      {{"--batch"}, nullptr, "--batch"},
      {{"--batch", "0"}, nullptr, "'0'"},
      {{"--batch", "1001"}, nullptr, "'1001'"},
      {{"--batch", "-5"}, nullptr, "'-5'"},
      {{"--batch", "many"}, nullptr, "'many'"},
      {{"--window-id"}, nullptr, "--window-id"},
      {{"--window-id", "0"}, nullptr, "'0'"},
      {{"--window-id", "0x"}, nullptr, "'0x'"},
      {{"--window-id", "0x1g"}, nullptr, "'0x1g'"},
      {{"--window-id", "-5"}, nullptr, "'-5'"},
      {{"--window-id", "0x100000000"}, nullptr, "'0x100000000'"},
      {{"--window-id", "--fps"}, nullptr, "'--fps'"},
      {{"--root"}, "window", "'window'"},
      {{"--root"}, "0", "'0'"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args, c.environment);
    ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << c.named;
    // Only the quoted piece is looked for, so the rest of the message can be reworded without
    // touching the table.
    EXPECT_NE(std::get<OptionError>(parsed).message.find(c.named), std::string::npos)
        << std::get<OptionError>(parsed).message;
  }
}

TEST(Options, UsageNamesEveryOptionAndTheDefaults) {
  const std::string usage = Usage("orvane");
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // for a prefix.
  EXPECT_EQ(usage.rfind("Usage: orvane ", 0), 0u);
  // The line feed and two blanks in front tie each option to the start of a line, and the blank
  // behind it keeps "--window" from being found in "--window-id".
  for (const char* line :
       {"\n  --root ", "\n  --window ", "\n  --window-id ID ", "\n  --delay MICROSECONDS ",
        "\n  --batch PASSES ", "\n  --fps ", "\n  --help ", "\n  --version "}) {
    EXPECT_NE(usage.find(line), std::string::npos) << line;
  }
  // The defaults stand here as text, so a change to 10000 or 96 in the options has to be made in
  // the usage and in this line as well.
  EXPECT_NE(usage.find("Defaults: --delay 10000 --batch 96.\n"), std::string::npos);
  std::size_t start = 0;
  // Walks the usage line by line and allows 80 characters in each, the line feed not counted. The
  // loop relies on the text ending in a line feed: only then does the last start equal the size
  // and end it.
  while (start < usage.size()) {
    const std::size_t end = usage.find('\n', start);
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace orvane::hack
