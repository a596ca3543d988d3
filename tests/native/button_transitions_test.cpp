// The Command button's states, one table: each case is a run of input events on a button loaded
// as the dialog's Exit button, with the skins painted, the clicks raised and where it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fake_host.h"

namespace orvane::button {
namespace {

using testing::FakeHost;
using testing::GradientPlatform;

enum class Ev {
  Init,
  Move,
  DownLeft,
  UpLeft,
  DownRight,
  UpRight,
  DownMiddle,
  UpMiddle,
  Focus,
  Blur,
  TickOverForm,               // a tick with the pointer over the parent form
  TickOverButton,             // ... over the control's own window (the caption included)
  TickOverOther,              // ... over another window
  TickParentFails,            // ... over another window, and the parent's handle cannot be read
  TickOverButtonParentFails,  // ... over the control's own window, and likewise
  Disable,
  Enable,
};

struct TransitionCase {
  const char* name;
  bool initialize;  // Initialize before the events (the dialog does)
  std::vector<Ev> events;
  std::vector<std::string> skins;
  int clicks;
  Byte state;
  Boolean mouseIsDown;
  Boolean gradientHot;
};

class Transitions : public ::testing::TestWithParam<TransitionCase> {};

constexpr Long kOther = 0x3003;

TEST_P(Transitions, Run) {
  const TransitionCase& c = GetParam();
  GradientPlatform platform;
  ScopedPlatform use(platform);
  FakeHost host(platform.calls);
  CommandCore core(host);
  core.ReadProperties(PropertyBag{{"caption", std::wstring(L"Exit")}, {"font", testing::kGothic}});
  if (c.initialize) core.Initialize();
  platform.calls.clear();

  for (Ev e : c.events) {
    switch (e) {
      case Ev::Init:
        core.Initialize();
        break;
      case Ev::Move:
        core.OnMouseMove(0, 0, 100, 100);
        break;
      case Ev::DownLeft:
        core.OnMouseDown(1, 0, 100, 100);
        break;
      case Ev::UpLeft:
        core.OnMouseUp(1, 0, 100, 100);
        break;
      case Ev::DownRight:
        core.OnMouseDown(2, 0, 100, 100);
        break;
      case Ev::UpRight:
        core.OnMouseUp(2, 0, 100, 100);
        break;
      case Ev::DownMiddle:
        core.OnMouseDown(4, 0, 100, 100);
        break;
      case Ev::UpMiddle:
        core.OnMouseUp(4, 0, 100, 100);
        break;
      case Ev::Focus:
        core.OnGotFocus();
        break;
      case Ev::Blur:
        core.OnLostFocus();
        break;
      case Ev::TickOverForm:
      case Ev::TickOverButton:
      case Ev::TickOverOther:
      case Ev::TickParentFails:
      case Ev::TickOverButtonParentFails: {
        const Long under = e == Ev::TickOverForm ? host.parent
                           : e == Ev::TickOverButton || e == Ev::TickOverButtonParentFails
                               ? host.own
                               : kOther;
        platform.windowFromPoint = [under](Point) { return under; };
        host.failing.clear();
        if (e == Ev::TickParentFails || e == Ev::TickOverButtonParentFails) {
          host.failing.insert("Parent.hWnd");
        }
        core.OnTimerTick();
        host.failing.clear();
        break;
      }
      case Ev::Disable:
        core.SetEnabled(False);
        break;
      case Ev::Enable:
        core.SetEnabled(True);
        break;
    }
  }
  EXPECT_EQ(host.Skins(), c.skins);
  EXPECT_EQ(host.clicks, c.clicks);
  EXPECT_EQ(core.buttonState(), c.state);
  EXPECT_EQ(core.mouseIsDown(), c.mouseIsDown);
  EXPECT_EQ(core.gradientHot(), c.gradientHot);
}

const Boolean T = True;
const Boolean F = False;
using E = Ev;

INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    ::testing::Values(
        TransitionCase{"InitializePaintsNothing", false, {E::Init}, {}, 0, kStateNormal, F, F},
        TransitionCase{
            "PointerEnters", true, {E::Move, E::Move}, {"HighLight"}, 0, kStateHovered, F, T},
        // Enter, press (focus first), release, leave: the click of an unfocused button.
        TransitionCase{"ClickSequence",
                       true,
                       {E::Move, E::Focus, E::DownLeft, E::UpLeft, E::TickOverForm},
                       {"HighLight", "Pressed", "Pressed", "HighLightSelect", "Selected"},
                       1,
                       kStateFocused,
                       F,
                       F},
        TransitionCase{"ClickSequenceMouseDownBeforeFocus",
                       true,
                       {E::Move, E::DownLeft, E::Focus, E::UpLeft},
                       {"HighLight", "Pressed", "Pressed", "HighLightSelect"},
                       1,
                       kStateFocusedHovered,
                       F,
                       T},
        TransitionCase{
            "DragOutPastATickAndRelease",
            true,
            {E::Move, E::Focus, E::DownLeft, E::Move, E::TickOverForm, E::Move, E::UpLeft},
            {"HighLight", "Pressed", "Pressed", "Selected"},
            0,
            kStateFocused,
            F,
            F},
        TransitionCase{
            "DragOutPastATickBackInAndRelease",
            true,
            {E::Move, E::Focus, E::DownLeft, E::TickOverForm, E::Move, E::Move, E::UpLeft},
            {"HighLight", "Pressed", "Pressed", "Selected"},
            0,
            kStateFocused,
            F,
            F},
        TransitionCase{"ReleaseOutsideWithinATick",
                       true,
                       {E::Move, E::Focus, E::DownLeft, E::Move, E::UpLeft},
                       {"HighLight", "Pressed", "Pressed", "HighLightSelect"},
                       1,
                       kStateFocusedHovered,
                       F,
                       T},
        TransitionCase{"RightReleaseLeavesTheLeftPressDown",
                       true,
                       {E::Move, E::DownLeft, E::UpRight},
                       {"HighLight", "Pressed"},
                       1,
                       kStateHovered,
                       T,
                       T},
        TransitionCase{"RightButtonReleaseOverHoveredButton",
                       true,
                       {E::Move, E::DownRight, E::UpRight},
                       {"HighLight"},
                       1,
                       kStateHovered,
                       F,
                       T},
        TransitionCase{"MiddleButtonReleaseOverHoveredButton",
                       true,
                       {E::Move, E::DownMiddle, E::UpMiddle},
                       {"HighLight"},
                       1,
                       kStateHovered,
                       F,
                       T},
        TransitionCase{"LeftReleaseWhileHoveredUnfocused",
                       true,
                       {E::Move, E::DownLeft, E::UpLeft},
                       {"HighLight", "Pressed", "Normal"},
                       1,
                       kStateHovered,
                       F,
                       T},
        TransitionCase{
            "ReleaseInNormalStateStillClicks", true, {E::UpLeft}, {}, 1, kStateNormal, F, F},
        TransitionCase{"RightReleaseWhenFocusedOutsideDoesNot",
                       true,
                       {E::Focus, E::UpRight},
                       {"Selected"},
                       0,
                       kStateFocused,
                       F,
                       F},
        TransitionCase{"FocusWhileHoveredKeepsHoverGradient",
                       true,
                       {E::Move, E::Focus},
                       {"HighLight", "Pressed"},
                       0,
                       kStateFocusedHovered,
                       F,
                       T},
        TransitionCase{"FocusedButtonEnteredKeepsWhiteFace",
                       true,
                       {E::Focus, E::Move},
                       {"Selected", "HighLightSelect"},
                       0,
                       kStateFocusedHovered,
                       F,
                       F},
        // From hovered, focused and hovered, and focused: back to normal; from normal: nothing.
        TransitionCase{
            "LoseFocusFromEveryState",
            true,
            {E::Move, E::Blur, E::Move, E::Focus, E::Blur, E::Focus, E::Blur, E::Blur},
            {"HighLight", "Normal", "HighLight", "Pressed", "Normal", "Selected", "Normal"},
            0,
            kStateNormal,
            F,
            F},
        TransitionCase{"TickOverTheButtonOrCaptionKeepsTheHover",
                       true,
                       {E::Move, E::TickOverButton},
                       {"HighLight"},
                       0,
                       kStateHovered,
                       F,
                       T},
        TransitionCase{"TickOverAnotherWindowEndsTheHover",
                       true,
                       {E::Move, E::TickOverOther},
                       {"HighLight", "Normal"},
                       0,
                       kStateNormal,
                       F,
                       F},
        TransitionCase{"TickWithoutParentHandleEndsTheHover",
                       true,
                       {E::Move, E::TickParentFails},
                       {"HighLight", "Normal"},
                       0,
                       kStateNormal,
                       F,
                       F},
        // The first test, over the parent form, counts as met when the parent's handle cannot
        // be read: even over the button itself the hover ends.
        TransitionCase{"TickOverTheButtonWithoutParentHandleEndsTheHover",
                       true,
                       {E::Move, E::TickOverButtonParentFails},
                       {"HighLight", "Normal"},
                       0,
                       kStateNormal,
                       F,
                       F},
        TransitionCase{"TicksInNormalOrFocusedStatePaintNothing",
                       true,
                       {E::TickOverForm, E::Focus, E::TickOverOther},
                       {"Selected"},
                       0,
                       kStateFocused,
                       F,
                       F},
        // Without Initialize: no hover from a move; focus works; a hover begun after the first
        // loss of focus is never polled away.
        TransitionCase{"WithoutInitialize",
                       false,
                       {E::Move, E::Focus, E::Blur, E::Move},
                       {"Selected", "Normal", "HighLight"},
                       0,
                       kStateHovered,
                       F,
                       T},
        TransitionCase{"Disabled",
                       true,
                       {E::Disable, E::Move, E::Focus, E::DownLeft, E::UpLeft, E::UpRight,
                        E::TickOverForm, E::Blur},
                       {"Disable"},
                       0,
                       kStateNormal,
                       F,
                       F},
        TransitionCase{"DisabledWhileHoveringKeepsTheState",
                       true,
                       {E::Move, E::Disable, E::Blur, E::TickOverForm, E::Move, E::Enable},
                       {"HighLight", "Disable", "Normal"},
                       0,
                       kStateHovered,
                       F,
                       T},
        TransitionCase{"DisabledWhilePressedKeepsMouseIsDown",
                       true,
                       {E::Move, E::DownLeft, E::Disable, E::UpLeft},
                       {"HighLight", "Pressed", "Disable"},
                       0,
                       kStateHovered,
                       T,
                       T}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Initialize, StartsTheHundredMillisecondPollWithoutLookingAtEnabled) {
  GradientPlatform platform;
  ScopedPlatform use(platform);
  FakeHost host(platform.calls);
  CommandCore core(host);  // never read: disabled
  core.Initialize();
  EXPECT_EQ(core.buttonState(), kStateNormal);
  EXPECT_TRUE(host.timerEnabled);
  EXPECT_EQ(host.timerInterval, 100u);
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"TimerOn", "TimerInterval(100)"}));
}

TEST(TimerTick, AsksForThePointerThenTheWindowUnderIt) {
  GradientPlatform platform;
  ScopedPlatform use(platform);
  platform.cursor = Point{412, 377};
  platform.windowFromPoint = [](Point) { return 0x1001; };  // the button itself
  FakeHost host(platform.calls);
  CommandCore core(host);
  core.OnTimerTick();
  EXPECT_EQ(platform.calls,
            (std::vector<std::string>{"GetCursorPos()", "WindowFromPoint(412, 377)"}));
}

}  // namespace
}  // namespace orvane::button
