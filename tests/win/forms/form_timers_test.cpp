// Timers: they tick without a window of their own, never inside their own handler, and stop when
// disabled; those of a form and of the user controls on it belong to the form: whichever way the
// form unloads, none of them ticks after it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "forms/win32/form.h"
#include "forms/win32/process.h"
#include "forms/win32/timer.h"
#include "forms/win32/user_control.h"
#include "pump.h"
#include "test_form.h"

namespace orvane::forms {
namespace {

constexpr unsigned kTickMs = 10;

class TimedForm final : public Form {
 public:
  TimedForm() : Form(testing::PlainForm(L"timer test", 100, 100)) {
    own.onTick = [this] { ++ownTicks; };
    inner.onTick = [this] { ++innerTicks; };
  }

  Timer own{*this, kTickMs, true};
  UserControl box{*this, "box", UserControlSettings{.width = 600, .height = 600}};
  Timer inner{box, kTickMs, true};
  int ownTicks = 0;
  int innerTicks = 0;
};

// Processes messages until the condition holds or five seconds have passed; whether it holds.
bool PumpUntil(const std::function<bool()>& condition) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > 5000) return false;
    Process::DoEvents();
    Sleep(1);
  }
  return true;
}

struct UnloadCase {
  const char* name;
  std::function<void(TimedForm&)> unload;
  friend void PrintTo(const UnloadCase& c, std::ostream* out) { *out << c.name; }
};

class FormTimers : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(FormTimers, StopWhenTheFormUnloads) {
  TimedForm form;
  form.Show();
  ASSERT_TRUE(PumpUntil([&] { return form.ownTicks > 0 && form.innerTicks > 0; }));

  GetParam().unload(form);
  ASSERT_FALSE(form.loaded());
  const int own = form.ownTicks, inner = form.innerTicks;
  // A timer of no form, at the same interval, measures the time in which they would have ticked.
  Timer clock(kTickMs, true);
  int clockTicks = 0;
  clock.onTick = [&] { ++clockTicks; };
  ASSERT_TRUE(PumpUntil([&] { return clockTicks >= 10; }));

  EXPECT_EQ(form.ownTicks, own) << "the form's own timer";
  EXPECT_EQ(form.innerTicks, inner) << "the timer of a user control on the form";
  EXPECT_FALSE(form.own.Enabled());
  EXPECT_FALSE(form.inner.Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FormTimers,
    ::testing::Values(UnloadCase{"Unload", [](TimedForm& f) { f.Unload(); }},
                      // As the preview's host does: the window destroyed from outside.
                      UnloadCase{"WindowDestroyed", [](TimedForm& f) { DestroyWindow(f.hwnd()); }}),
    [](const ::testing::TestParamInfo<UnloadCase>& info) { return std::string(info.param.name); });

TEST(Timer, TicksWithoutAWindowAndStopsWhenDisabled) {
  Timer timer(30, true);
  int ticks = 0;
  timer.onTick = [&] { ++ticks; };
  testing::Pump(400);
  EXPECT_GE(ticks, 3);
  timer.SetEnabled(false);
  const int stopped = ticks;
  testing::Pump(150);
  EXPECT_EQ(ticks, stopped);
  timer.SetInterval(20);  // a new interval does not enable it
  testing::Pump(100);
  EXPECT_EQ(ticks, stopped);
}

TEST(Timer, DoesNotReenterItsOwnHandler) {
  Timer timer(10, true);
  Timer other(10, true);
  int depth = 0, deepest = 0, ticks = 0, otherTicks = 0;
  other.onTick = [&] { ++otherTicks; };
  timer.onTick = [&] {
    ++ticks;
    ++depth;
    deepest = std::max(deepest, depth);
    // A loop inside the tick, as the dialog's demo runs, until the other timer has ticked.
    if (ticks == 1) testing::PumpUntil([&] { return otherTicks >= 5; }, 5000);
    --depth;
  };
  testing::PumpUntil([&] { return ticks >= 3; }, 5000);
  EXPECT_EQ(deepest, 1);
  EXPECT_GE(otherTicks, 5) << "other timers tick inside the loop";
}

}  // namespace
}  // namespace orvane::forms
