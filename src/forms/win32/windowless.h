// Controls without a window of their own (labels, line shapes). Their container paints them
// over its own surface and hands them its mouse messages first; they keep their place in the
// container's scale like every control.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/mouse_buttons.h"
#include "core/numbers.h"
#include "forms/win32/control_place.h"

namespace orvane::forms {

class Container;

// One mouse event: the button(s), the shift state, and the place in the container's scale
// relative to the control's top-left corner.
struct MouseEvent {
  int button = 0;
  int shift = 0;
  Single x = 0;
  Single y = 0;
};

// A mouse message read as its button (0 for a move) and whether it presses it.
struct MouseMessage {
  int button = 0;
  bool down = false;
};
// Nothing for a message that is neither a button press or release nor a move.
std::optional<MouseMessage> ReadMouseMessage(UINT msg);
// The buttons held, as a move reports them, from a mouse message's key flags.
int ButtonsHeld(WPARAM wParam);
// The shift state of a mouse message's key flags.
int ShiftOf(WPARAM wParam);

class Windowless : public ControlPlace<Windowless> {
 public:
  Windowless(Container& container, std::string name);
  virtual ~Windowless();
  Windowless(const Windowless&) = delete;
  Windowless& operator=(const Windowless&) = delete;

  using ControlPlace::Move;
  void Move(Single left, Single top, Single width, Single height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // The control's rectangle in the container's client pixels.
  RECT Bounds() const;
  // Asks the container's window to repaint the control's area.
  void Invalidate() const;

  // Draws the control on the container's device context, in client pixels.
  virtual void Paint(HDC dc) = 0;
  // Whether the control takes the mouse at this client pixel.
  virtual bool HitTest(POINT at) const;
  // The mouse cursor over the control, or none for the container's own.
  virtual HCURSOR Cursor() const { return nullptr; }

  virtual void OnMouseDown(const MouseEvent&) {}
  virtual void OnMouseMove(const MouseEvent&) {}
  virtual void OnMouseUp(const MouseEvent&) {}
  // A left-button press and release on the control.
  virtual void OnClick() {}

 protected:
  // The pixels that the control may draw on (a line's pen reaches past its end points).
  virtual RECT PaintArea() const { return Bounds(); }

 private:
  bool visible_ = true;
  bool enabled_ = true;
};

// The windowless controls of one container, in z-order (the last on top).
class WindowlessList {
 public:
  void Add(Windowless* control) { items_.push_back(control); }
  void Remove(Windowless* control);

  // Paints the visible controls that meet the area, over what the container painted.
  void Paint(HDC dc, const RECT& area) const;
  // Gives a mouse message of the container's window to the control under the pointer, or to
  // the one that holds the mouse since a press; returns whether a control took it.
  bool OnMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Answers the container's WM_SETCURSOR over its own client area with the cursor of the
  // control under the pointer; returns whether one had its own.
  bool OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam);

 private:
  Windowless* At(POINT at) const;

  std::vector<Windowless*> items_;
  Windowless* captured_ = nullptr;  // pressed on, holding the mouse until the buttons are up
  int buttonsDown_ = 0;
  bool leftPressed_ = false;
};

}  // namespace orvane::forms
