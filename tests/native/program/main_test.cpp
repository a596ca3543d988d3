#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "program/main.h"
#include "shared/shared_module.h"

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::ProcessExited;

// The modes that Main was handed over to, in order.
std::vector<std::string> served;

const program::StartupModes kRecordingModes{
    [](std::u16string_view handle) {
      served.push_back("preview " + std::string(handle.begin(), handle.end()));
    },
    [] { served.push_back("settings"); },
    [] { served.push_back("saver"); },
};

struct Outcome {
  std::vector<std::string> served;
  bool ended = false;
  std::vector<std::string> cursorCalls;
  std::vector<std::string> passwordCalls;
  Long cursorCount = 0;
};

Outcome RunMain(const std::u16string& argument, FakePlatform& fake) {
  ScopedPlatform use(fake);
  served.clear();
  Zoph_B::CursorCount = 0;
  program::StartLock = 0;
  Outcome outcome;
  try {
    program::Main(kRecordingModes, argument);
  } catch (const ProcessExited&) {
    outcome.ended = true;
  }
  outcome.served = served;
  outcome.cursorCalls = fake.CallsTo("ShowCursor");
  outcome.passwordCalls = fake.CallsTo("PwdChangePasswordA");
  outcome.cursorCount = Zoph_B::CursorCount;
  return outcome;
}

TEST(Main, EachSwitchTakesItsMode) {
  struct Case {
    std::u16string argument;
    bool nineX;
    std::vector<std::string> served;
    bool ended;
    bool cursorHidden;
    std::vector<std::string> password;
  };
  const std::vector<std::string> none;
  const std::vector<std::string> saver{"saver"};
  const Case cases[] = {
      {u"/s", false, saver, false, true, none},
      {u"/S", false, saver, false, true, none},
      {u"-s", false, saver, false, true, none},
      {u"xs", false, saver, false, true, none},
      {u"/s more", false, saver, false, true, none},
      {u"", false, saver, false, false, none},
      {u"s", false, none, true, false, none},
      {u"/x", false, none, true, false, none},
      {u"/", false, none, true, false, none},
      {u"/1", false, none, true, false, none},
      {u"/\u00e9", false, none, true, false, none},
      {u"/c", false, {"settings"}, true, false, none},
      {u"/C", false, {"settings"}, true, false, none},
      {u"/c 123", false, {"settings"}, true, false, none},
      {u"/a 1234", false, none, true, false, none},
      {u"/a 1234", true, none, true, false, {"PwdChangePasswordA(SCRSAVE, 1234, 0, 0)"}},
      {u"/a  2.5 ", true, none, true, false, {"PwdChangePasswordA(SCRSAVE, 2, 0, 0)"}},
      {u"/a -0.5", true, none, true, false, {"PwdChangePasswordA(SCRSAVE, 0, 0, 0)"}},
      {u"/a 1e3", true, none, true, false, {"PwdChangePasswordA(SCRSAVE, 1000, 0, 0)"}},
      {u"/a", true, none, true, false, none},
      {u"/a abc", true, none, true, false, none},
      {u"/a 99999999999999", true, none, true, false, none},
      {u"/p 1234", false, {"preview 1234"}, false, false, none},
      {u"/P", false, {"preview "}, false, false, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.argument.begin(), c.argument.end()) + (c.nineX ? " on 9x" : ""));
    FakePlatform fake;
    fake.nineX = c.nineX;
    const Outcome outcome = RunMain(c.argument, fake);
    EXPECT_EQ(outcome.served, c.served);
    EXPECT_EQ(outcome.ended, c.ended);
    EXPECT_EQ(outcome.passwordCalls, c.password);
    if (c.cursorHidden) {
      EXPECT_EQ(outcome.cursorCalls, (std::vector<std::string>{"ShowCursor(0)"}));
      EXPECT_EQ(outcome.cursorCount, -1);
    } else {
      EXPECT_TRUE(outcome.cursorCalls.empty());
      EXPECT_EQ(outcome.cursorCount, 0);
    }
  }
}

TEST(Main, EitherWindowTitleRefusesEveryStartAfterBothAreLookedFor) {
  for (const char* title : {"Orvane_main", "Orvane(Screen Saver)"}) {
    for (const std::u16string argument : {u"/s", u"", u"/p 1234", u"/c", u"/a 1234"}) {
      FakePlatform fake;
      fake.nineX = true;
      fake.findWindow = [&](const char* t) { return std::string(t) == title ? 0x1234 : 0; };
      const Outcome outcome = RunMain(argument, fake);
      EXPECT_TRUE(outcome.ended);
      EXPECT_TRUE(outcome.served.empty());
      EXPECT_TRUE(outcome.passwordCalls.empty());
      EXPECT_EQ(fake.CallsTo("FindWindowA"),
                (std::vector<std::string>{"FindWindowA(null, Orvane_main)",
                                          "FindWindowA(null, Orvane(Screen Saver))"}));
    }
  }
}

// The saver's and the dialog's starts take the session's start lock before the title check, and
// a start that finds it taken by another process ends there, as a second start does; the preview
// and the password change go without it.
TEST(Main, TheSaverAndTheDialogTakeTheStartLockFirst) {
  const std::string kLock = "CreateMutexW(null, 0, Local\\Orvane.scr)";
  struct Case {
    std::u16string argument;
    bool takesLock;
    std::vector<std::string> servedAlone;  // with the lock free
  };
  const Case cases[] = {
      {u"/s", true, {"saver"}},        {u"", true, {"saver"}},
      {u"-S 9", true, {"saver"}},      {u"/c", true, {"settings"}},
      {u"/c:123", true, {"settings"}}, {u"/p 1234", false, {"preview 1234"}},
      {u"/a 1234", false, {}},         {u"/x", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument.begin(), c.argument.end()));
    FakePlatform alone;
    const Outcome free = RunMain(c.argument, alone);
    EXPECT_EQ(free.served, c.servedAlone);
    const std::vector<std::string> lockCalls{kLock, "GetLastError()"};
    if (c.takesLock) {
      ASSERT_GE(alone.calls.size(), 3u);
      EXPECT_EQ(
          std::vector<std::string>(alone.calls.begin(), alone.calls.begin() + 3),
          (std::vector<std::string>{kLock, "GetLastError()", "FindWindowA(null, Orvane_main)"}));
      EXPECT_EQ(program::StartLock, alone.mutexHandle);
    } else {
      EXPECT_TRUE(alone.CallsTo("CreateMutexW").empty());
    }

    FakePlatform second;
    second.mutexExists = true;
    const Outcome beside = RunMain(c.argument, second);
    if (c.takesLock) {
      EXPECT_TRUE(beside.ended);
      EXPECT_TRUE(beside.served.empty());
      EXPECT_TRUE(beside.cursorCalls.empty());
      EXPECT_TRUE(second.CallsTo("FindWindowA").empty());
    } else {
      EXPECT_EQ(beside.served, c.servedAlone);
    }
  }
}

TEST(Main, ALockThatCannotBeMadeLeavesTheTitleCheckToDecide) {
  for (const bool saverRunning : {false, true}) {
    FakePlatform fake;
    fake.nineX = true;
    fake.mutexHandle = 0;  // the 95/98/Me family's wide CreateMutex fails
    fake.mutexExists = true;
    fake.findWindow = [&](const char* t) {
      return saverRunning && std::string(t) == "Orvane_main" ? 0x1234 : 0;
    };
    const Outcome outcome = RunMain(u"/s", fake);
    EXPECT_EQ(outcome.ended, saverRunning);
    EXPECT_EQ(outcome.served,
              saverRunning ? std::vector<std::string>{} : std::vector<std::string>{"saver"});
  }
}

TEST(Main, ThePreviewTitleDoesNotBlock) {
  FakePlatform fake;
  fake.findWindow = [](const char* t) { return std::string(t) == "Preview Window" ? 7 : 0; };
  EXPECT_EQ(RunMain(u"/s", fake).served, (std::vector<std::string>{"saver"}));
}

TEST(ModuleProcedures, EnableSystemKeysPassesTheComplementOfItsFlag) {
  struct Case {
    Boolean enabled;
    Long uiParam;
  };
  for (const Case c : {Case{True, 0}, Case{False, -1}, Case{1, -2}}) {
    FakePlatform fake;
    ScopedPlatform use(fake);
    Zoph_B::EnableSystemKeys(c.enabled);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"SystemParametersInfoA(97, " +
                                                    std::to_string(c.uiParam) + ", null, 0)"}));
  }
}

TEST(ModuleProcedures, ZoomRunsBetweenTheOriginPointAndTheWindow) {
  FakePlatform fake;
  fake.windowRect = [](Long hwnd, Rect* r) {
    if (hwnd != 77) return 0;
    *r = Rect{10, 20, 300, 400};
    return 1;
  };
  ScopedPlatform use(fake);
  Zoph_B::ZoomOriginX = 100;
  Zoph_B::ZoomOriginY = 200;
  Zoph_B::ZoomOpen(77);
  Zoph_B::ZoomClose(77);
  Zoph_B::ZoomOriginX = 0;
  Zoph_B::ZoomOriginY = 0;
  Zoph_B::ZoomOpen(999);  // not a window: from the corner to the empty rectangle
  EXPECT_EQ(
      fake.CallsTo("DrawAnimatedRects"),
      (std::vector<std::string>{"DrawAnimatedRects(77, 3, (100 200 100 200), (10 20 300 400))",
                                "DrawAnimatedRects(77, 3, (10 20 300 400), (100 200 100 200))",
                                "DrawAnimatedRects(999, 3, (0 0 0 0), (0 0 0 0))"}));
}

TEST(ModuleProcedures, IsWindowsNTAsksWithTheAnsiRecordSize) {
  struct Case {
    bool nineX;
    Long result;  // of GetVersionExA: only exactly 1 is a success
    Boolean expected;
  };
  for (const Case c : {Case{false, 1, True}, Case{true, 1, False}, Case{false, 0, False},
                       Case{false, 2, False}, Case{false, -1, False}}) {
    FakePlatform fake;
    fake.nineX = c.nineX;
    fake.versionResult = c.result;
    ScopedPlatform use(fake);
    EXPECT_EQ(Zoph_B::IsWindowsNT(), c.expected);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"GetVersionExA(148)"}));
  }
}

TEST(ModuleProcedures, AMissingPasswordModuleEndsQuietly) {
  FakePlatform fake;
  fake.nineX = true;
  fake.passwordModuleMissing = true;
  const Outcome outcome = RunMain(u"/a 1234", fake);
  EXPECT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.served.empty());
}

}  // namespace
}  // namespace orvane
