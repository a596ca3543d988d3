#include "forms/win32/picture_box.h"

#include "core/steps.h"
#include "forms/win32/process.h"

namespace orvane::forms {

PictureBox::PictureBox(Container& container, std::string name, PictureBoxSettings settings)
    : Control(container, std::move(name)),
      autoSize_(settings.autoSize),
      surface_(*this, settings.autoRedraw, settings.backColor) {
  Move(settings.left, settings.top, settings.width, settings.height);
  SetVisible(settings.visible);
  surface_.SetPicture(std::move(settings.picture));
  FitToPicture();
}

void PictureBox::Create() {
  CreateWindowFor(ChildCreation(L"OrvanePictureBox"));
  RECT client{};
  if (exists()) GetClientRect(hwnd(), &client);
  surface_.OnSize(client.right, client.bottom);
}

void PictureBox::SetPicture(PicturePtr picture) {
  surface_.SetPicture(std::move(picture));
  FitToPicture();
}

void PictureBox::Refresh() {
  if (!exists()) return;
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Process::ShowDrawing();
}

void PictureBox::FitToPicture() {
  const PicturePtr& picture = surface_.picture();
  if (!autoSize_ || picture == nullptr) return;
  Move(Left(), Top(), container().FromPixelsX(picture->width()),
       container().FromPixelsY(picture->height()));
}

LRESULT PictureBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      surface_.PaintWindow(hwnd());
      return 0;
    case WM_SIZE:
      surface_.OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (click_.OnMouse(hwnd(), msg, lParam) && onClick) Step([&] { onClick(); });
      return 0;
    default:
      return Control::OnMessage(msg, wParam, lParam);
  }
}

}  // namespace orvane::forms
