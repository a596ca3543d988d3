#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/steps.h"
#include "fake_platform.h"
#include "saver/end_saver.h"
#include "shared/shared_module.h"

namespace orvane::saver {
namespace {

using testing::FakePlatform;
using testing::ProcessExited;

constexpr Long kSaverWindow = 0x1234;
const std::string kUnload = "Unload(Zoph_S)";
const std::string kShowAgain = "ShowAgain(Zoph_S)";

// Its unload and its showing again go into the platform's call log, so that the order shows.
class FakeForm final : public LeavingForm {
 public:
  FakeForm(std::u16string commandText, std::vector<std::string>& calls)
      : commandText_(std::move(commandText)), calls_(calls) {}
  std::u16string CommandText() override { return commandText_; }
  Long WindowHandle() const override { return kSaverWindow; }
  void ShowAgain() override { calls_.push_back(kShowAgain); }
  void UnloadForm() override {
    calls_.push_back(kUnload);
    ++unloads;
    if (unloadFails) throw StepFailed{};
  }
  int unloads = 0;
  bool unloadFails = false;

 private:
  std::u16string commandText_;
  std::vector<std::string>& calls_;
};

struct Outcome {
  bool ended = false;
  Integer running = True;
  int unloads = 0;
  Long cursorCount = 0;
  std::vector<std::string> calls;
};

// A key or click with the cursor hidden as Main leaves it in the saver mode (count -1), or
// untouched (0) for an empty command line.
Outcome Leave(FakePlatform& fake, FakeForm& form, int times = 1) {
  ScopedPlatform use(fake);
  Outcome o;
  for (int i = 0; i < times && !o.ended; ++i) {
    try {
      EndSaver(o.running, form);
    } catch (const ProcessExited&) {
      o.ended = true;
    }
  }
  o.unloads = form.unloads;
  o.cursorCount = Zoph_B::CursorCount;
  o.calls = fake.calls;
  return o;
}

struct Start {
  FakePlatform fake;
  FakeForm form;
  Start(std::u16string commandText, bool nineX, Long hiddenCount)
      : form(std::move(commandText), fake.calls) {
    fake.nineX = nineX;
    fake.cursorCount = static_cast<int>(hiddenCount);
    Zoph_B::CursorCount = hiddenCount;
  }
};

const std::string kVersion = "GetVersionExA(148)";
const std::string kKeysBack = "SystemParametersInfoA(97, 0, null, 0)";
const std::string kSavingOn = "SystemParametersInfoA(17, 1, null, 0)";
const std::string kVerify = "VerifyScreenSavePwd(4660)";
const std::string kExit = "ExitProcess(0)";

TEST(EndSaver, TheFourCasesOfTheTable) {
  struct Case {
    const char* name;
    std::u16string commandText;
    bool nineX;
    Long answer;
    std::vector<std::string> calls;
    bool ended;
    Long cursorAfter;
  };
  const Case cases[] = {
      {"empty command line, NT", u"", false, 1, {kSavingOn, kUnload, kExit}, true, 0},
      {"empty command line, 9x", u"", true, 0, {kSavingOn, kUnload, kExit}, true, 0},
      {"saver mode, NT",
       u"/s",
       false,
       0,
       {kVersion, kKeysBack, "ShowCursor(-1)", kSavingOn, kUnload, kExit},
       true,
       0},
      {"saver mode, 9x, accepted",
       u"/s",
       true,
       1,
       {kVersion, kShowAgain, "ShowCursor(-1)", kVerify, kKeysBack, "ShowCursor(0)", kSavingOn,
        kUnload, kExit},
       true,
       -1},
      {"saver mode, 9x, refused",
       u"/s",
       true,
       0,
       {kVersion, kShowAgain, "ShowCursor(-1)", kVerify, "ShowCursor(0)", kShowAgain},
       false,
       -1},
      {"upper case and more text, NT",
       u"-S 99",
       false,
       0,
       {kVersion, kKeysBack, "ShowCursor(-1)", kSavingOn, kUnload, kExit},
       true,
       0},
  };
  for (const Case& c : cases) {
    const Long hidden = c.commandText.empty() ? 0 : -1;
    Start start(c.commandText, c.nineX, hidden);
    start.fake.passwordAnswer = c.answer;
    const Outcome o = Leave(start.fake, start.form);
    EXPECT_EQ(o.calls, c.calls) << c.name;
    EXPECT_EQ(o.ended, c.ended) << c.name;
    EXPECT_EQ(o.running, c.ended ? False : True) << c.name;
    EXPECT_EQ(o.unloads, c.ended ? 1 : 0) << c.name;
    EXPECT_EQ(o.cursorCount, c.cursorAfter) << c.name;
  }
}

TEST(EndSaver, TheCursorOfTheWorkedExample) {
  // NT: the show from -1 makes the cursor visible as the process ends.
  Start nt(u"/s", false, -1);
  EXPECT_EQ(Leave(nt.fake, nt.form).cursorCount, 0);
  EXPECT_EQ(nt.fake.cursorCount, 0);

  // 95/98/Me: visible over the dialog (0), hidden again after a refusal (-1), and from there the
  // next key starts over: visible (0), then accepted, the count 0 as the flag hides it (-1).
  Start nineX(u"/s", true, -1);
  nineX.fake.passwordAnswer = 0;
  EXPECT_EQ(Leave(nineX.fake, nineX.form).cursorCount, -1);
  nineX.fake.passwordAnswer = 1;
  nineX.fake.calls.clear();
  const Outcome accepted = Leave(nineX.fake, nineX.form);
  EXPECT_TRUE(accepted.ended);
  EXPECT_EQ(accepted.calls,
            (std::vector<std::string>{kVersion, kShowAgain, "ShowCursor(-1)", kVerify, kKeysBack,
                                      "ShowCursor(0)", kSavingOn, kUnload, kExit}));
  EXPECT_EQ(accepted.cursorCount, -1);
  EXPECT_EQ(nineX.fake.cursorCount, -1);
}

TEST(EndSaver, AMissingPasswordModuleCountsAsRefused) {
  Start start(u"/s", true, -1);
  start.fake.passwordModuleMissing = true;
  const Outcome o = Leave(start.fake, start.form, 3);
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(o.running, True);
  EXPECT_EQ(o.unloads, 0);
  EXPECT_EQ(o.cursorCount, -1);
  EXPECT_EQ(start.fake.CallsTo("ShowCursor"),
            (std::vector<std::string>{"ShowCursor(-1)", "ShowCursor(0)", "ShowCursor(-1)",
                                      "ShowCursor(0)", "ShowCursor(-1)", "ShowCursor(0)"}));
  EXPECT_TRUE(start.fake.CallsTo("SystemParametersInfoA").empty());
}

TEST(EndSaver, RefusedThenAcceptedAsksEachTime) {
  // A typed character raises key down and key press: after a refusal the second asks again.
  Start start(u"/s", true, -1);
  start.fake.passwordAnswer = 0;
  Outcome o = Leave(start.fake, start.form);
  EXPECT_FALSE(o.ended);
  start.fake.passwordAnswer = 1;
  o = Leave(start.fake, start.form);
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(start.fake.CallsTo("VerifyScreenSavePwd").size(), 2u);
  EXPECT_EQ(o.running, False);
  EXPECT_EQ(o.unloads, 1);
}

// The password dialog takes activation from the saver, and a close request or another program
// hiding the saver may come while it is up: each way out then waits for the dialog's answer
// rather than asking a second time over the first.
TEST(EndSaver, WhileThePasswordIsAskedNoWayOutAsksAgain) {
  for (const Long answer : {0, 1}) {
    SCOPED_TRACE(answer == 0 ? "refused" : "accepted");
    Start start(u"/s", true, -1);
    start.fake.passwordAnswer = answer;
    Integer nestedRunning = True;
    std::vector<std::string> callsOfTheNested;
    bool nestedOnce = false;  // a broken guard would otherwise recurse for good
    start.fake.whilePasswordAsked = [&] {
      if (std::exchange(nestedOnce, true)) return;
      const std::size_t before = start.fake.calls.size();
      EndSaver(nestedRunning, start.form);
      callsOfTheNested.assign(start.fake.calls.begin() + static_cast<long>(before),
                              start.fake.calls.end());
    };
    const Outcome o = Leave(start.fake, start.form);
    EXPECT_TRUE(callsOfTheNested.empty());
    EXPECT_EQ(nestedRunning, True);
    EXPECT_EQ(start.fake.CallsTo("VerifyScreenSavePwd").size(), 1u);
    EXPECT_EQ(o.ended, answer != 0);
    EXPECT_EQ(o.cursorCount, -1);

    // Once the dialog has answered, the next way out asks again.
    if (answer == 0) {
      start.fake.whilePasswordAsked = [] {};
      start.fake.passwordAnswer = 1;
      EXPECT_TRUE(Leave(start.fake, start.form).ended);
      EXPECT_EQ(start.fake.CallsTo("VerifyScreenSavePwd").size(), 2u);
    }
  }
}

TEST(EndSaver, AFailingUnloadStillEndsTheProcess) {
  Start start(u"", false, 0);
  start.form.unloadFails = true;
  const Outcome o = Leave(start.fake, start.form);
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.unloads, 1);
  EXPECT_EQ(o.calls.back(), kExit);
}

}  // namespace
}  // namespace orvane::saver
