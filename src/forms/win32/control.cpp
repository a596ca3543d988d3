#include "forms/win32/control.h"

#include <algorithm>

#include "core/steps.h"
#include "forms/win32/timer.h"

namespace orvane::forms {

void Container::RemoveControl(Control* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void Container::CreateControls() {
  for (Control* control : controls_) Step([&] { control->Create(); });
}

void Container::RemoveTimer(Timer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void Container::StopTimers() {
  for (Timer* timer : timers_) timer->SetEnabled(false);
  for (Control* control : controls_) {
    if (auto* inner = dynamic_cast<Container*>(control)) inner->StopTimers();
  }
}

Control::Control(Container& container, std::string name, const SurfaceSettings& surface)
    : SurfaceWindow(surface), ControlPlace(container, std::move(name)) {
  container.AddControl(this);
}

Control::~Control() {
  container().RemoveControl(this);
}

void Control::Move(Single left, Single top, Single width, Single height) {
  SetPlace(left, top, width, height);
  if (exists()) {
    const PixelArea place = container().window().ToPixels(left, top, width, height);
    MoveWindow(hwnd(), place.left, place.top, place.width, place.height, TRUE);
  }
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (exists()) ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
}

Window::Creation Control::ChildCreation(const wchar_t* className) const {
  const SurfaceWindow& parent = container().window();
  const PixelArea place = parent.ToPixels(Left(), Top(), Width(), Height());
  Creation c;
  c.className = className;
  c.style = WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0);
  c.x = place.left;
  c.y = place.top;
  c.width = place.width;
  c.height = place.height;
  c.parent = parent.hwnd();
  return c;
}

LRESULT Control::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
      container().OnChildKey(msg, wParam, lParam);
      break;
    default:
      break;
  }
  return SurfaceWindow::OnMessage(msg, wParam, lParam);
}

bool ClickTracker::Tracks(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_LBUTTONUP ||
         msg == WM_CAPTURECHANGED;
}

bool ClickTracker::OnMouse(HWND hwnd, UINT msg, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed_ = true;
      SetCapture(hwnd);
      return false;
    case WM_LBUTTONUP: {
      if (!pressed_) return false;
      pressed_ = false;
      ReleaseCapture();
      RECT client{};
      GetClientRect(hwnd, &client);
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      return PtInRect(&client, at) != 0;
    }
    case WM_CAPTURECHANGED:
      pressed_ = false;
      return false;
    default:
      return false;
  }
}

}  // namespace orvane::forms
