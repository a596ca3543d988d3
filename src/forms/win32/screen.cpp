#include "forms/win32/screen.h"

#include <windows.h>

namespace orvane::forms {
namespace {

MousePointer pointer = MousePointer::Default;

}  // namespace

namespace Screen {

Single TwipsPerPixel(Axis axis) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, axis == Axis::X ? LOGPIXELSX : LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return TwipsPerPixelAt(dpi);
}
int TwipsToPixels(Single twips, Axis axis) {
  return ToPixels(twips, ScaleMode::Twips, TwipsPerPixel(axis));
}
Single PixelsToTwips(int pixels, Axis axis) {
  return FromPixels(pixels, ScaleMode::Twips, TwipsPerPixel(axis));
}
Single Width() {
  return static_cast<Single>(GetSystemMetrics(SM_CXSCREEN)) * TwipsPerPixelX();
}
Single Height() {
  return static_cast<Single>(GetSystemMetrics(SM_CYSCREEN)) * TwipsPerPixelY();
}
void SetMousePointer(MousePointer p) {
  pointer = p;
  HCURSOR cursor = static_cast<HCURSOR>(OverrideCursor());
  if (cursor == nullptr) {
    // Let the window under the pointer choose its own cursor again.
    POINT at{};
    GetCursorPos(&at);
    SetCursorPos(at.x, at.y);
  } else {
    SetCursor(cursor);
  }
}

}  // namespace Screen

void* OverrideCursor() {
  if (pointer == MousePointer::Hourglass)
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
  return nullptr;
}

}  // namespace orvane::forms
