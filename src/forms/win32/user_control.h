// A user control: a child window that is itself a container, for controls built from others.
// It has a persistent back buffer and a scale of its own (twips or pixels), draws stretched
// parts of pictures, can make its background transparent (only what its windowless controls
// draw stays; the container shows through the rest), knows its parent form's window by the
// property name "hWnd", offers the container's font as its ambient font and tells the
// container when one of its properties changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "forms/win32/control.h"
#include "forms/win32/picture.h"

namespace orvane::forms {

struct UserControlSettings {
  Single left = 0, top = 0, width = 0, height = 0;  // in the container's scale
  bool visible = true;
  COLORREF backColor = RGB(236, 233, 216);
  ScaleMode scale = ScaleMode::Twips;
};

class UserControl : public Control, public Container {
 public:
  UserControl(Container& container, std::string name, UserControlSettings settings);

  void Create() override;

  // The control's size in twips, whatever the scales.
  Single WidthTwips() const;
  Single HeightTwips() const;

  // The client area in the current scale.
  Single ScaleWidth() const;
  Single ScaleHeight() const;

  // Clears the back buffer to the background colour.
  void Cls() { surface().Clear(); }
  // Shows the back buffer (and the windowless controls over it) on the window now.
  void Refresh();
  // Copies a part of the picture, stretched, in the current scale (a plain source copy).
  void PaintPicture(const Picture& picture, Single x, Single y, Single width, Single height,
                    Single srcX, Single srcY, Single srcWidth, Single srcHeight);

  bool BackgroundOpaque() const { return opaque_; }
  void SetBackgroundOpaque(bool opaque);

  // A property of the parent form, read by name at run time; only "hWnd" is known, read as the
  // Long that the system's procedures take, and a form that is not there fails the step.
  Long ParentProperty(std::string_view name) const;

  // The container's side.
  std::function<void(const std::string& name)> onPropertyChanged;
  void PropertyChanged(const std::string& name);

  // Container
  void OnChildKey(UINT msg, WPARAM wParam, LPARAM lParam) override {
    container().OnChildKey(msg, wParam, lParam);
  }
  Font AmbientFont() const override { return container().AmbientFont(); }

 protected:
  // Events; each runs with its failing statements skipped.
  virtual void OnCreated() {}  // the window exists; the container's stored values come here
  virtual void OnResize() {}
  virtual void OnGotFocus() {}
  virtual void OnLostFocus() {}
  virtual void OnMouseDown(const MouseEvent&) {}
  virtual void OnMouseMove(const MouseEvent&) {}
  virtual void OnMouseUp(const MouseEvent&) {}

  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSurfaceSized(bool changed) override;
  bool HoldsMouse() const override { return buttonsDown_ != 0; }
  LRESULT OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // One side of the client area in pixels; before the window exists, as placed.
  int SidePixels(Axis axis) const;
  void UpdateRegion();

  bool opaque_ = true;
  bool created_ = false;
  int buttonsDown_ = 0;  // own presses, holding the mouse until released
};

}  // namespace orvane::forms
