/*
 * Runs the set-up of the settings dialog's small preview against a fake platform and a form that
 * only records. The handle text becomes a host window; if that is unusable the process ends before
 * the form is loaded, otherwise the form is made a child of the host, sized to it, shown and told
 * to watch it. Platform calls and form operations go into one log, which most cases compare by
 * text. The set-up is a chain of separate steps: one that fails is skipped, its value stays at
 * zero or its effect is missing, and the rest still run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/steps.h"
#include "fake_platform.h"
#include "preview/preview_pane.h"

namespace orvane::preview {
namespace {

using testing::FakePlatform;
using testing::ProcessExited;

// Appears in the log in decimal, as 20816.
constexpr Long kPaneWindow = 0x5150;

// A preview form that writes what is done to it into the same log as the platform calls, so
// that the order of both shows in one list.
class LoggingForm final : public PreviewForm {
 public:
  explicit LoggingForm(std::vector<std::string>& log) : log_(log) {}
  // Compared with the operation's name without its value, so "Width" fails the form's width but
  // not "Img_Prev.Width". Empty matches no operation.
  std::string failing;  // the operation that fails its step, if any

  void Load() override { Log("Load", std::nullopt); }
  Long WindowHandle() const override { return kPaneWindow; }
  void SetLeft(Single v) override { Log("Left", v); }
  void SetTop(Single v) override { Log("Top", v); }
  void SetWidth(Single v) override { Log("Width", v); }
  void SetHeight(Single v) override { Log("Height", v); }
  void SetImageWidth(Single v) override { Log("Img_Prev.Width", v); }
  void SetImageHeight(Single v) override { Log("Img_Prev.Height", v); }
  void SetImageLeft(Single v) override { Log("Img_Prev.Left", v); }
  void SetImageTop(Single v) override { Log("Img_Prev.Top", v); }
  void Show() override { Log("Show", std::nullopt); }
  void WatchHost(Long host) override { Log("WatchHost " + std::to_string(host), std::nullopt); }

 private:
  void Log(const std::string& what, std::optional<Single> value) {
    // Thrown before anything is written, so a failed operation leaves no line in the log.
    if (what == failing) throw StepFailed{};
    std::ostringstream line;
    line << what;
    if (value) line << " = " << *value;
    log_.push_back(line.str());
  }
  // Refers to the fake's own list, so the fake must outlive the form.
  std::vector<std::string>& log_;
};

// The corner lies away from the origin, so code that took right and bottom for the width and
// height would give wrong sizes.
Rect HostOf(Long width, Long height) {
  return Rect{300, 200, 300 + width, 200 + height};
}

// Runs the set-up against a host window `host` with the rectangle given; returns the log, or
// nothing when the process ended.
std::optional<std::vector<std::string>> RunSetUp(FakePlatform& fake, const std::u16string& text,
                                                 TwipsPerPixel scale, LoggingForm* form = nullptr) {
  // Must stand before the set-up runs, so that its platform calls reach the fake.
  ScopedPlatform use(fake);
  LoggingForm own(fake.calls);
  try {
    RunPreviewSetUp(text, form != nullptr ? *form : own, scale);
  } catch (const ProcessExited&) {
    // The fake throws where the real call would not return. The calls made up to then stay in
    // fake.calls, where a case can still inspect them.
    return std::nullopt;
  }
  return fake.calls;
}

// A platform on which the given handle is the one existing window. The lambdas capture by value
// because the fake is returned and outlives the arguments.
FakePlatform HostAt(Long handle, Rect rect) {
  FakePlatform fake;
  fake.isWindow = [handle](Long h) { return h == handle ? 1 : 0; };
  fake.windowRect = [handle, rect](Long h, Rect* r) {
    // A failed read leaves the caller's rectangle as it was, so the size seen afterwards is
    // whatever the caller started with.
    if (h != handle) return 0;
    *r = rect;
    return 1;
  };
  fake.windowLong = [](Long) {
    return static_cast<Long>(0x86000000u);
  };  // WS_POPUP|CLIPCHILDREN|CLIPSIBLINGS
  return fake;
}

TEST(PreviewHostHandle, ReadsTheLeadingNumberOfTheHandleText) {
  struct Case {
    std::u16string text;
    std::optional<Long> handle;  // nothing: the step fails
  };
  // Blanks, tabs and line feeds are skipped even between digits, so "12 34" is 1234, and reading
  // stops at the first character that cannot belong to a number. Halves round to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4. No digits at all is 0, not a failure; a value outside
  // the 32-bit range fails, as 2147483648 does by one.
  const Case cases[] = {
      {u"1234", 1234},
      {u"1234abc", 1234},
      {u"12 34", 1234},
      {u"", 0},
      {u"abc", 0},
      {u"\t12\n34\t", 1234},
      {u"\n\n98\t7 6x5", 9876},
      {u"-5", -5},
      {u"1e3", 1000},
      {u"2.5", 2},
      {u"3.5", 4},
      {u"2147483647", 2147483647},
      {u"-2147483648", static_cast<Long>(-2147483647 - 1)},
      {u"2147483648", std::nullopt},
      {u"4294967295", std::nullopt},
      {u"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    // Stays empty when the step fails, which tells a failure from a handle that was read as 0.
    std::optional<Long> read;
    Step([&] { read = PreviewHostHandle(c.text); });
    EXPECT_EQ(read, c.handle);
  }
}

TEST(PreviewSetUp, TakesTheHostFromTheHandleText) {
  struct Case {
    std::u16string text;
    Long host;  // 0: the process ends before anything is made
  };
  // Texts with host 0 end the process for different reasons: "" and "abc" read as 0, "-5" and
  // "1e3" give -5 and 1000, which name no window here, and the two long numbers fail to be read.
  const Case cases[] = {
      {u"1234", 1234},
      {u"1234abc", 1234},
      {u"12 34", 1234},
      {u"\t1\n23\t4", 1234},
      {u"1.234e3", 1234},
      {u"", 0},
      {u"abc", 0},
      {u"-5", 0},
      {u"1e3", 0},
      {u"4294967295", 0},
      {u"99999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    FakePlatform fake = HostAt(1234, HostOf(152, 112));
    const auto log = RunSetUp(fake, c.text, {15, 15});
    if (c.host == 0) {
      EXPECT_FALSE(log.has_value());
      // The end comes before the host is measured, not just before the pane is attached to it.
      EXPECT_EQ(fake.CallsTo("GetWindowRect"), std::vector<std::string>{});
      EXPECT_EQ(fake.CallsTo("SetParent"), std::vector<std::string>{});
      continue;
    }
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(fake.CallsTo("SetParent"), std::vector<std::string>{"SetParent(20816, 1234)"});
  }
}

TEST(PreviewSetUp, EndsAtOnceWhenTheHandleIsZeroTheDesktopsOrNamesNoWindow) {
  const Long desktop = FakePlatform{}.GetDesktopWindow();
  const std::u16string desktopText = [&] {
    // The number comes from the fake itself, so the case holds whatever handle it gives the
    // desktop.
    const std::string digits = std::to_string(desktop);
    return std::u16string(digits.begin(), digits.end());
  }();
  for (const std::u16string& text :
       {std::u16string(u"0"), std::u16string(u""), std::u16string(u"777"), desktopText}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    FakePlatform fake = HostAt(1234, HostOf(152, 112));
    // The desktop is a window as IsWindow sees it.
    const auto exists = fake.isWindow;
    // Makes the desktop pass the window test, so that only a comparison with the desktop's handle
    // can end the process. The old function is copied out first; calling fake.isWindow from its
    // own replacement would recurse without end.
    fake.isWindow = [&](Long h) { return h == desktop ? 1 : exists(h); };
    EXPECT_FALSE(RunSetUp(fake, text, {15, 15}).has_value());
    EXPECT_EQ(fake.CallsTo("ExitProcess"), std::vector<std::string>{"ExitProcess(0)"});
    // The form logs into the same list, so this shows that it was not even loaded.
    EXPECT_EQ(fake.CallsTo("Load"), std::vector<std::string>{});
  }
}

TEST(PreviewSetUp, RunsItsStepsInOrderAndNeverTouchesTheCursor) {
  FakePlatform fake = HostAt(1234, HostOf(152, 112));
  const auto log = RunSetUp(fake, u"1234", {15, 15});
  ASSERT_TRUE(log.has_value());
  // The child style is set before SetParent, the order Windows asks for when a top-level window
  // becomes a child. The form is sized in twips, 152 x 15 = 2280, and the picture in pixels, 2280
  // / 15 = 152. Showing comes after all sizes are set, and watching the host comes last.
  const std::vector<std::string> expected{
      "GetDesktopWindow()",
      "IsWindow(1234)",
      "GetWindowRect(1234)",
      "Load",
      "GetWindowLongA(20816, -16)",
      "SetWindowLongA(20816, -16, -973078528)",  // 0xC6000000: WS_CHILD added, nothing else
      "SetParent(20816, 1234)",
      "Left = 0",
      "Top = 0",
      "Width = 2280",
      "Height = 1680",
      "Img_Prev.Width = 152",
      "Img_Prev.Height = 112",
      "Img_Prev.Left = 0",
      "Img_Prev.Top = 0",
      "Show",
      "WatchHost 1234",
  };
  EXPECT_EQ(*log, expected);
  EXPECT_EQ(fake.CallsTo("ShowCursor"), std::vector<std::string>{});
}

TEST(PreviewSetUp, AddsOnlyTheChildBitToTheStyle) {
  // No bits, the child bit alone, a style without it, and all bits set. Where the bit is already
  // there the value does not change, but it is still written.
  for (const Long style : {Long{0}, kWsChild, static_cast<Long>(0x96CF0000u), Long{-1}}) {
    FakePlatform fake = HostAt(1234, HostOf(152, 112));
    fake.windowLong = [style](Long) { return style; };
    RunSetUp(fake, u"1234", {15, 15});
    EXPECT_EQ(fake.CallsTo("SetWindowLongA"),
              std::vector<std::string>{"SetWindowLongA(20816, -16, " +
                                       std::to_string(style | kWsChild) + ")"});
  }
}

TEST(PreviewSetUp, SizesThePaneToTheHostInTwips) {
  struct Case {
    Rect host;
    TwipsPerPixel scale;
    std::string width, height, imageWidth, imageHeight;
  };
  // The picture's size follows from the form's twips divided by the scale, so a side that
  // overflows is 0 for both: 2185 x 15 = 32775 is above 32767, while 2184 x 15 = 32760 fits. Width
  // and height fail independently of each other.
  const Case cases[] = {
      {HostOf(152, 112),
       {15, 15},
       "Width = 2280",
       "Height = 1680",
       "Img_Prev.Width = 152",
       "Img_Prev.Height = 112"},
      {HostOf(152, 112),
       {12, 12},
       "Width = 1824",
       "Height = 1344",
       "Img_Prev.Width = 152",
       "Img_Prev.Height = 112"},
      {HostOf(200, 150),
       {15, 15},
       "Width = 3000",
       "Height = 2250",
       "Img_Prev.Width = 200",
       "Img_Prev.Height = 150"},
      {HostOf(100, 80),
       {15, 15},
       "Width = 1500",
       "Height = 1200",
       "Img_Prev.Width = 100",
       "Img_Prev.Height = 80"},
      // The largest side that fits an Integer at 15 twips per pixel, and the first that does not.
      {HostOf(2184, 2185),
       {15, 15},
       "Width = 32760",
       "Height = 0",
       "Img_Prev.Width = 2184",
       "Img_Prev.Height = 0"},
      {HostOf(2185, 2184),
       {15, 15},
       "Width = 0",
       "Height = 32760",
       "Img_Prev.Width = 0",
       "Img_Prev.Height = 2184"},
      // 96 and 120 dots per inch side by side; x and y each take their own scale.
      {HostOf(152, 112),
       {15, 12},
       "Width = 2280",
       "Height = 1344",
       "Img_Prev.Width = 152",
       "Img_Prev.Height = 112"},
      // A scale that is not whole: the picture's size is a division of Singles.
      {HostOf(152, 112),
       {7.5f, 7.5f},
       "Width = 1140",
       "Height = 840",
       "Img_Prev.Width = 152",
       "Img_Prev.Height = 112"},
      // A host rectangle the wrong way round gives a negative size, as the arithmetic says.
      {Rect{50, 50, 40, 45},
       {15, 15},
       "Width = -150",
       "Height = -75",
       "Img_Prev.Width = -10",
       "Img_Prev.Height = -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width + " " + c.height);
    FakePlatform fake = HostAt(1234, c.host);
    const auto log = RunSetUp(fake, u"1234", c.scale);
    ASSERT_TRUE(log.has_value());
    const std::vector<std::string> sizes{c.width, c.height, c.imageWidth, c.imageHeight};
    std::vector<std::string> seen;
    for (const auto& line : *log) {
      // Matches at the start of the line only, so "Width" does not also pick up "Img_Prev.Width".
      // The log's order is kept, which is why sizes lists the form before the picture.
      if (line.rfind("Width", 0) == 0 || line.rfind("Height", 0) == 0 ||
          line.rfind("Img_Prev.Width", 0) == 0 || line.rfind("Img_Prev.Height", 0) == 0) {
        seen.push_back(line);
      }
    }
    EXPECT_EQ(seen, sizes);
  }
}

TEST(PaneTwips, RoundsToEvenAndFailsOutsideTheIntegerRange) {
  struct Case {
    Long from, to;
    Single twipsPerPixel;
    std::optional<Integer> twips;
  };
  // The product is rounded to a 16-bit Integer, halves to even. The last case spans 4294967295,
  // more than a Long holds: a difference that wrapped to -1 would give -15 instead of a failure.
  const Case cases[] = {
      {0, 152, 15.0f, 2280},
      {-40, 112, 15.0f, 2280},
      {0, 152, 12.0f, 1824},
      {0, 1, 2.5f, 2},  // 2.5 rounds to 2
      {0, 3, 2.5f, 8},  // 7.5 rounds to 8
      {0, 2184, 15.0f, 32760},
      {0, 2185, 15.0f, std::nullopt},
      {0, -2184, 15.0f, -32760},
      {0, -2185, 15.0f, std::nullopt},
      {-2147483647 - 1, 2147483647, 15.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    // Subtracted as Double, since the last case would overflow a Long here too.
    SCOPED_TRACE(std::to_string(static_cast<Double>(c.to) - c.from));
    std::optional<Integer> twips;
    Step([&] { twips = PaneTwips(c.from, c.to, c.twipsPerPixel); });
    EXPECT_EQ(twips, c.twips);
  }
}

TEST(PreviewSetUp, LeavesTheSizeAtZeroWhenTheHostRectangleCannotBeRead) {
  FakePlatform fake = HostAt(1234, HostOf(152, 112));
  fake.windowRect = [](Long, Rect*) { return 0; };
  const auto log = RunSetUp(fake, u"1234", {15, 15});
  ASSERT_TRUE(log.has_value());
  // The set-up carries on with an empty size instead of ending, and still reaches its last step.
  EXPECT_NE(std::find(log->begin(), log->end(), "Width = 0"), log->end());
  EXPECT_NE(std::find(log->begin(), log->end(), "Img_Prev.Height = 0"), log->end());
  EXPECT_EQ(log->back(), "WatchHost 1234");
}

TEST(PreviewSetUp, SkipsAFailingStepAndGoesOn) {
  // Covers a step before the window is attached, a position, a form size and a picture size.
  for (const std::string failing : {"Load", "Width", "Img_Prev.Width", "Top"}) {
    SCOPED_TRACE(failing);
    FakePlatform fake = HostAt(1234, HostOf(152, 112));
    LoggingForm form(fake.calls);
    form.failing = failing;
    // The form is passed in because the one RunSetUp makes for itself has no failing operation.
    const auto log = RunSetUp(fake, u"1234", {15, 15}, &form);
    ASSERT_TRUE(log.has_value());
    // A full run logs 17 lines. Exactly 16 means that no later step was lost with the failing one:
    // the picture still gets its width when setting the form's width fails.
    EXPECT_EQ(log->size(), 16u);  // every step but the failing one
    EXPECT_EQ(log->back(), "WatchHost 1234");
    EXPECT_EQ(fake.CallsTo("SetParent"), std::vector<std::string>{"SetParent(20816, 1234)"});
  }
}

}  // namespace
}  // namespace orvane::preview
