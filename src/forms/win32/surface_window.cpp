#include "forms/win32/surface_window.h"

#include "forms/win32/screen.h"

namespace orvane::forms {

// The screen's twips per pixel only where the scale is twips: asking costs a screen device
// context, and the windowless controls' bounds are converted on every mouse move.
Single SurfaceWindow::ScaleTwipsPerPixel(Axis axis) const {
  return scale_ == ScaleMode::Twips ? Screen::TwipsPerPixel(axis) : 1;
}

int SurfaceWindow::ToPixels(Single value, Axis axis) const {
  return forms::ToPixels(value, scale_, ScaleTwipsPerPixel(axis));
}

Single SurfaceWindow::FromPixels(int pixels, Axis axis) const {
  return forms::FromPixels(pixels, scale_, ScaleTwipsPerPixel(axis));
}

PixelArea SurfaceWindow::ToPixels(Single left, Single top, Single width, Single height) const {
  return PixelArea{ToPixels(left, Axis::X), ToPixels(top, Axis::Y), ToPixels(width, Axis::X),
                   ToPixels(height, Axis::Y)};
}

void SurfaceWindow::CreateSurfaceWindow(const Creation& creation) {
  CreateWindowFor(creation);
  if (!exists()) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  surface_.OnSize(client.right, client.bottom);
}

LRESULT SurfaceWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT:
      surface_.PaintWindow(hwnd(), windowless_);
      return 0;
    case WM_SETCURSOR:
      if (windowless_.OnSetCursor(hwnd(), wParam, lParam)) return TRUE;
      break;
    case WM_SIZE: {
      // Minimised, the window keeps its drawing for when it is restored.
      const bool changed =
          wParam != SIZE_MINIMIZED && surface_.OnSize(LOWORD(lParam), HIWORD(lParam));
      OnSurfaceSized(changed);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // A notice for both: the control that held the mouse holds it no longer.
      windowless_.OnMouse(hwnd(), msg, wParam, lParam);
      return OnMouse(msg, wParam, lParam);
    default:
      if (ReadMouseMessage(msg)) {
        // The label or shape under the pointer takes the mouse before the window.
        if (!HoldsMouse() && windowless_.OnMouse(hwnd(), msg, wParam, lParam)) return 0;
        return OnMouse(msg, wParam, lParam);
      }
      break;
  }
  return Default(msg, wParam, lParam);
}

}  // namespace orvane::forms
