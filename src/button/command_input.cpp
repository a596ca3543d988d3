// The Command button's states: hover, focus and press select the skin; a release raises Click.
// While the control is disabled no handler changes anything.
#include "button/command_core.h"
#include "core/mouse_buttons.h"
#include "core/steps.h"

namespace orvane::button {

void CommandCore::Initialize() {
  Step([&] { buttonState_ = kStateNormal; });
  Step([&] { host_.SetTimerEnabled(true); });
  Step([&] { host_.SetTimerInterval(kHoverPollMs); });
}

void CommandCore::OnMouseMove(int, int, Single, Single) {
  if (Disabled()) return;
  if (buttonState_ == kStateNormal) {
    buttonState_ = kStateHovered;
    Step([&] { PaintSkin(Skin::HighLight); });
  }
  if (buttonState_ == kStateFocused && mouseIsDown_ == False) {
    buttonState_ = kStateFocusedHovered;
    Step([&] { PaintSkin(Skin::HighLightSelect); });
  }
}

void CommandCore::OnMouseDown(int button, int, Single, Single) {
  if (Disabled()) return;
  if (button == kLeftButton) {
    Step([&] { PaintSkin(Skin::Pressed); });
    mouseIsDown_ = True;
  }
}

void CommandCore::OnMouseUp(int button, int, Single, Single) {
  if (Disabled()) return;
  if (button == kLeftButton) {
    mouseIsDown_ = False;
    if (buttonState_ == kStateHovered) {
      Step([&] { PaintSkin(Skin::Normal); });
    } else if (buttonState_ == kStateFocusedHovered) {
      Step([&] { PaintSkin(Skin::HighLightSelect); });
    }
  }
  // Any button: a release is a click, except in kStateFocused, where the pointer is judged
  // outside the button.
  if (buttonState_ != kStateFocused && enabled_ != False) Step([&] { host_.RaiseClick(); });
}

void CommandCore::OnGotFocus() {
  if (Disabled()) return;
  if (buttonState_ != kStateHovered) {
    buttonState_ = kStateFocused;
    Step([&] { PaintSkin(Skin::Selected); });
  }
  if (buttonState_ == kStateHovered) {
    buttonState_ = kStateFocusedHovered;
    Step([&] { PaintSkin(Skin::Pressed); });
  }
}

void CommandCore::OnLostFocus() {
  if (Disabled()) return;
  if (buttonState_ != kStateNormal) {
    buttonState_ = kStateNormal;
    Step([&] { PaintSkin(Skin::Normal); });
  }
}

void CommandCore::LeaveHover() {
  if (Disabled()) return;
  if (buttonState_ == kStateHovered) {
    buttonState_ = kStateNormal;
    Step([&] { PaintSkin(Skin::Normal); });
  } else if (buttonState_ == kStateFocusedHovered) {
    buttonState_ = kStateFocused;
    Step([&] { PaintSkin(Skin::Selected); });
  }
}

void CommandCore::OnTimerTick() {
  Point pointer;
  Long under = 0;
  Step([&] { Api().GetCursorPos(&pointer); });
  Step([&] { under = Api().WindowFromPoint(pointer); });
  // Over the form: the hover has ended. A parent handle that cannot be read counts as that.
  if (Holds([&] { return under == host_.ParentWindowHandle(); })) {
    Step([&] { LeaveHover(); });
    return;
  }
  if (Holds([&] { return under != host_.WindowHandle() && under != host_.ParentWindowHandle(); })) {
    Step([&] { LeaveHover(); });
  }
}

}  // namespace orvane::button
