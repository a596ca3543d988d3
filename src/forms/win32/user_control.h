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
#include "forms/win32/surface.h"

namespace orvane::forms {

enum class ScaleMode { Twips, Pixels };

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

  ScaleMode scaleMode() const { return scale_; }
  void SetScaleMode(ScaleMode mode) { scale_ = mode; }
  // The client area in the current scale.
  Single ScaleWidth() const;
  Single ScaleHeight() const;

  HDC dc() { return surface_.dc(); }
  // Clears the back buffer to the background colour.
  void Cls() { surface_.Clear(); }
  // Shows the back buffer (and the windowless controls over it) on the window now.
  void Refresh();
  // Copies a part of the picture, stretched, in the current scale (a plain source copy).
  void PaintPicture(const Picture& picture, Single x, Single y, Single width, Single height,
                    Single srcX, Single srcY, Single srcWidth, Single srcHeight);

  bool BackgroundOpaque() const { return opaque_; }
  void SetBackgroundOpaque(bool opaque);

  // A property of the parent form, read by name at run time; only "hWnd" is known, and a form
  // that is not there fails the step.
  Long ParentProperty(std::string_view name) const;

  // The container's side.
  std::function<void(const std::string& name)> onPropertyChanged;
  void PropertyChanged(const std::string& name);

  // Container
  HWND containerHwnd() const override { return hwnd(); }
  int ToPixelsX(Single value) const override;
  int ToPixelsY(Single value) const override;
  Single FromPixelsX(int pixels) const override;
  Single FromPixelsY(int pixels) const override;
  COLORREF containerBackColor() const override { return surface_.backColor(); }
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

 private:
  bool HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam);
  void UpdateRegion();

  Surface surface_;
  ScaleMode scale_;
  bool opaque_ = true;
  bool created_ = false;
  int buttonsDown_ = 0;  // own presses, holding the mouse until released
  int width_ = 0, height_ = 0;
};

}  // namespace orvane::forms
