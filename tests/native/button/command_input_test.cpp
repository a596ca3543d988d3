// The Command button's states, one table: each case is a run of input events on a button loaded
// as the dialog's Exit button, with the skins painted, the clicks raised and where it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "button_fake_host.h"

namespace orvane::button {
namespace {

using testing::Fixture;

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

// The mouse events: the handler each calls, and the button it passes (1 left, 2 right, 4 middle;
// none for a move).
struct MouseInput {
  Ev event;
  void (CommandCore::*handler)(int button, int shift, Single x, Single y);
  int button;
};
const MouseInput kMouseInputs[] = {
    {Ev::Move, &CommandCore::OnMouseMove, 0},   {Ev::DownLeft, &CommandCore::OnMouseDown, 1},
    {Ev::UpLeft, &CommandCore::OnMouseUp, 1},   {Ev::DownRight, &CommandCore::OnMouseDown, 2},
    {Ev::UpRight, &CommandCore::OnMouseUp, 2},  {Ev::DownMiddle, &CommandCore::OnMouseDown, 4},
    {Ev::UpMiddle, &CommandCore::OnMouseUp, 4},
};

constexpr Long kOther = 0x3003;

TEST_P(Transitions, Run) {
  const TransitionCase& c = GetParam();
  Fixture f;
  f.LoadExitButton();
  if (c.initialize) f.core.Initialize();
  f.platform.calls.clear();

  for (Ev e : c.events) {
    switch (e) {
      case Ev::Init:
        f.core.Initialize();
        break;
      case Ev::Move:
      case Ev::DownLeft:
      case Ev::UpLeft:
      case Ev::DownRight:
      case Ev::UpRight:
      case Ev::DownMiddle:
      case Ev::UpMiddle: {
        const MouseInput* input = std::find_if(std::begin(kMouseInputs), std::end(kMouseInputs),
                                               [e](const MouseInput& m) { return m.event == e; });
        (f.core.*input->handler)(input->button, 0, 100, 100);
        break;
      }
      case Ev::Focus:
        f.core.OnGotFocus();
        break;
      case Ev::Blur:
        f.core.OnLostFocus();
        break;
      case Ev::TickOverForm:
      case Ev::TickOverButton:
      case Ev::TickOverOther:
      case Ev::TickParentFails:
      case Ev::TickOverButtonParentFails: {
        const Long under = e == Ev::TickOverForm ? f.host.parent
                           : e == Ev::TickOverButton || e == Ev::TickOverButtonParentFails
                               ? f.host.own
                               : kOther;
        f.platform.windowFromPoint = [under](Point) { return under; };
        f.host.failing.clear();
        if (e == Ev::TickParentFails || e == Ev::TickOverButtonParentFails) {
          f.host.failing.insert("Parent.hWnd");
        }
        f.core.OnTimerTick();
        f.host.failing.clear();
        break;
      }
      case Ev::Disable:
        f.core.SetEnabled(False);
        break;
      case Ev::Enable:
        f.core.SetEnabled(True);
        break;
    }
  }
  EXPECT_EQ(f.host.Skins(), c.skins);
  EXPECT_EQ(f.host.clicks, c.clicks);
  EXPECT_EQ(f.core.buttonState(), c.state);
  EXPECT_EQ(f.core.mouseIsDown(), c.mouseIsDown);
  EXPECT_EQ(f.core.gradientHot(), c.gradientHot);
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
  Fixture f;
  // No properties read: the button is disabled.
  f.core.Initialize();
  EXPECT_EQ(f.core.buttonState(), kStateNormal);
  EXPECT_TRUE(f.host.timerEnabled);
  EXPECT_EQ(f.host.timerInterval, 100u);
  EXPECT_EQ(f.platform.calls, (std::vector<std::string>{"TimerOn", "TimerInterval(100)"}));
}

TEST(TimerTick, AsksForThePointerThenTheWindowUnderIt) {
  Fixture f;
  f.platform.cursor = Point{412, 377};
  f.platform.windowFromPoint = [](Point) { return 0x1001; };  // the button itself
  f.core.OnTimerTick();
  EXPECT_EQ(f.platform.calls,
            (std::vector<std::string>{"GetCursorPos()", "WindowFromPoint(412, 377)"}));
}

}  // namespace
}  // namespace orvane::button
