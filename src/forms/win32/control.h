// Controls and the containers that hold them. A control keeps its place in its container's
// scale, so a place set before the window exists applies when it is made.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "forms/win32/control_place.h"
#include "forms/win32/font.h"
#include "forms/win32/surface_window.h"

namespace orvane::forms {

class Control;
class Timer;

class Container {
 public:
  explicit Container(SurfaceWindow& window) : window_(window) {}
  virtual ~Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // The container's own window: its controls' windows are its children, its windowless controls
  // are drawn on its surface, and its scale places them all.
  SurfaceWindow& window() const { return window_; }
  // Key messages of a control, offered to the container first when it previews keys.
  virtual void OnChildKey(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

  const std::vector<Control*>& controls() const { return controls_; }
  void AddControl(Control* control) { controls_.push_back(control); }
  void RemoveControl(Control* control);

  // Makes the windows of all controls; a container calls this once its own window exists.
  void CreateControls();

  // The container's timers, which its form stops when it unloads.
  void AddTimer(Timer* timer) { timers_.push_back(timer); }
  void RemoveTimer(Timer* timer);
  // Disables the timers of the container and of every control inside it.
  void StopTimers();

  // The font that the container offers its controls when they have none of their own.
  virtual Font AmbientFont() const { return Font{}; }

 private:
  SurfaceWindow& window_;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
};

class Control : public SurfaceWindow, public ControlPlace<Control> {
 public:
  Control(Container& container, std::string name, const SurfaceSettings& surface);
  ~Control() override;

  using ControlPlace::Move;
  void Move(Single left, Single top, Single width, Single height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Makes the window inside the container's window.
  virtual void Create() = 0;

 protected:
  Creation ChildCreation(const wchar_t* className) const;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool visible_ = true;
};

// Tracks a left-button press and release inside one window, which make a click.
class ClickTracker {
 public:
  // Whether it reads the message: the left button's, and the change of capture.
  static bool Tracks(UINT msg);
  // Returns true when the message completes a click.
  bool OnMouse(HWND hwnd, UINT msg, LPARAM lParam);

 private:
  bool pressed_ = false;
};

}  // namespace orvane::forms
