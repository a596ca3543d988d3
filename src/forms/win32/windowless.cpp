#include "forms/win32/windowless.h"

#include <algorithm>

#include "core/steps.h"
#include "forms/win32/control.h"

namespace orvane::forms {

int ButtonsHeld(WPARAM wParam) {
  return ((wParam & MK_LBUTTON) != 0 ? kLeftButton : 0) |
         ((wParam & MK_RBUTTON) != 0 ? kRightButton : 0) |
         ((wParam & MK_MBUTTON) != 0 ? kMiddleButton : 0);
}

int ShiftOf(WPARAM wParam) {
  return ((wParam & MK_SHIFT) != 0 ? kShiftMask : 0) |
         ((wParam & MK_CONTROL) != 0 ? kCtrlMask : 0) | (GetKeyState(VK_MENU) < 0 ? kAltMask : 0);
}

std::optional<MouseMessage> ReadMouseMessage(UINT msg) {
  switch (msg) {
    case WM_MOUSEMOVE:
      return MouseMessage{};
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return MouseMessage{kLeftButton, true};
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return MouseMessage{kRightButton, true};
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return MouseMessage{kMiddleButton, true};
    case WM_LBUTTONUP:
      return MouseMessage{kLeftButton, false};
    case WM_RBUTTONUP:
      return MouseMessage{kRightButton, false};
    case WM_MBUTTONUP:
      return MouseMessage{kMiddleButton, false};
    default:
      return std::nullopt;
  }
}

Windowless::Windowless(Container& container, std::string name)
    : ControlPlace(container, std::move(name)) {
  container.window().windowless().Add(this);
}

Windowless::~Windowless() {
  Invalidate();
  container().window().windowless().Remove(this);
}

void Windowless::Move(Single left, Single top, Single width, Single height) {
  Invalidate();
  SetPlace(left, top, width, height);
  Invalidate();
}

void Windowless::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Invalidate();
}

void Windowless::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Invalidate();
}

RECT Windowless::Bounds() const {
  const PixelArea p = container().window().ToPixels(Left(), Top(), Width(), Height());
  return RECT{p.left, p.top, p.left + p.width, p.top + p.height};
}

void Windowless::Invalidate() const {
  HWND hwnd = container().window().hwnd();
  if (hwnd == nullptr) return;
  const RECT area = PaintArea();
  InvalidateRect(hwnd, &area, FALSE);
}

bool Windowless::HitTest(POINT at) const {
  const RECT bounds = Bounds();
  return visible_ && enabled_ && PtInRect(&bounds, at) != 0;
}

void WindowlessList::Remove(Windowless* control) {
  items_.erase(std::remove(items_.begin(), items_.end(), control), items_.end());
  if (captured_ == control) captured_ = nullptr;
}

void WindowlessList::Paint(HDC dc, const RECT& area) const {
  for (Windowless* control : items_) {
    if (!control->Visible()) continue;
    const RECT bounds = control->Bounds();
    RECT overlap{};
    // A line of no width or height still draws its pixels: test with its painted area.
    RECT reach = bounds;
    InflateRect(&reach, 1, 1);
    if (!IntersectRect(&overlap, &reach, &area)) continue;
    const int saved = SaveDC(dc);
    Step([&] { control->Paint(dc); });
    RestoreDC(dc, saved);
  }
}

Windowless* WindowlessList::At(POINT at) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if ((*it)->HitTest(at)) return *it;
  }
  return nullptr;
}

bool WindowlessList::OnMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CAPTURECHANGED) {
    if (reinterpret_cast<HWND>(lParam) != hwnd) {
      captured_ = nullptr;
      buttonsDown_ = 0;
      leftPressed_ = false;
    }
    return false;
  }
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  Windowless* target = captured_ != nullptr ? captured_ : At(at);
  if (target == nullptr) return false;

  const std::optional<MouseMessage> mouse = ReadMouseMessage(msg);
  if (!mouse) return false;
  const int button = mouse->button;
  const bool down = mouse->down;

  const RECT bounds = target->Bounds();
  const SurfaceWindow& surface = target->container().window();
  MouseEvent event;
  event.shift = ShiftOf(wParam);
  event.x = surface.FromPixels(at.x - bounds.left, Axis::X);
  event.y = surface.FromPixels(at.y - bounds.top, Axis::Y);

  if (msg == WM_MOUSEMOVE) {
    event.button = ButtonsHeld(wParam);
    target->OnMouseMove(event);
    return true;
  }
  event.button = button;
  if (down) {
    // The pressed control holds the mouse until every button is up, as a window would.
    if (captured_ == nullptr) {
      captured_ = target;
      SetCapture(hwnd);
    }
    buttonsDown_ |= button;
    if (button == kLeftButton) leftPressed_ = true;
    target->OnMouseDown(event);
    return true;
  }
  const bool clicked = button == kLeftButton && leftPressed_ && target->HitTest(at);
  if (button == kLeftButton) leftPressed_ = false;
  buttonsDown_ &= ~button;
  if (buttonsDown_ == 0 && captured_ != nullptr) {
    captured_ = nullptr;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  // The control may be gone after its handler: nothing of it is used after the call.
  target->OnMouseUp(event);
  if (clicked) {
    for (Windowless* control : items_) {
      if (control == target) {
        target->OnClick();
        break;
      }
    }
  }
  return true;
}

bool WindowlessList::OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (reinterpret_cast<HWND>(wParam) != hwnd || LOWORD(lParam) != HTCLIENT) return false;
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(hwnd, &at);
  Windowless* control = At(at);
  HCURSOR cursor = control != nullptr ? control->Cursor() : nullptr;
  if (cursor == nullptr) return false;
  SetCursor(cursor);
  return true;
}

}  // namespace orvane::forms
