// A window that shows a drawing surface: every form and control with a window of its own. This
// layer answers the surface's messages (erase, paint, cursor, size), hands the mouse to the
// windowless controls drawn over the surface before the window's own handling sees it, and
// converts between the surface's scale and pixels. The classes above it answer only their own
// messages and hear of the surface's through the hooks below.
#pragma once

#include <windows.h>

#include "core/numbers.h"
#include "forms/screen_scale.h"
#include "forms/win32/surface.h"
#include "forms/win32/window.h"
#include "forms/win32/windowless.h"

namespace orvane::forms {

struct SurfaceSettings {
  bool autoRedraw = false;
  COLORREF backColor = RGB(0, 0, 0);
  ScaleMode scale = ScaleMode::Pixels;
};

class SurfaceWindow : public Window {
 public:
  explicit SurfaceWindow(const SurfaceSettings& settings)
      : surface_(*this, settings.autoRedraw, settings.backColor), scale_(settings.scale) {}

  Surface& surface() { return surface_; }
  const Surface& surface() const { return surface_; }
  // Where drawing goes now: the back buffer's device context, or the window's own.
  HDC dc() { return surface_.dc(); }

  // The labels and line shapes drawn over the surface, which get its mouse first.
  WindowlessList& windowless() { return windowless_; }

  ScaleMode scaleMode() const { return scale_; }
  void SetScaleMode(ScaleMode mode) { scale_ = mode; }
  // A length on one axis in the surface's scale as whole pixels, and pixels in that scale.
  int ToPixels(Single value, Axis axis) const;
  Single FromPixels(int pixels, Axis axis) const;
  // A place in the surface's scale (a control's on it) in pixels, each side converted alone.
  PixelArea ToPixels(Single left, Single top, Single width, Single height) const;

 protected:
  // Makes the window and gives the surface the window's client size.
  void CreateSurfaceWindow(const Creation& creation);

  // After every WM_SIZE; changed: the surface has a new size (never while minimised).
  virtual void OnSurfaceSized(bool /*changed*/) {}
  // While the window holds the mouse for a press of its own, the windowless controls get none.
  virtual bool HoldsMouse() const { return false; }
  // A mouse message that no windowless control took (a move, a button, a capture change).
  virtual LRESULT OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
    return Default(msg, wParam, lParam);
  }

  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  Single ScaleTwipsPerPixel(Axis axis) const;

  Surface surface_;
  WindowlessList windowless_;
  ScaleMode scale_;
};

}  // namespace orvane::forms
