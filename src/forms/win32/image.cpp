#include "forms/win32/image.h"

namespace orvane::forms {

Image::Image(Container& container, std::string name, Single left, Single top, Single width,
             Single height, PicturePtr picture, bool visible)
    : Control(container, std::move(name)), picture_(std::move(picture)) {
  Move(left, top, width, height);
  SetVisible(visible);
}

void Image::Create() {
  CreateWindowFor(ChildCreation(L"OrvaneImage"));
}

void Image::SetPicture(PicturePtr picture) {
  picture_ = std::move(picture);
  if (exists()) InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT Image::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd(), &ps);
      HBRUSH brush = CreateSolidBrush(container().containerBackColor());
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      if (picture_ != nullptr) picture_->DrawAt(dc, 0, 0);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    default:
      return Control::OnMessage(msg, wParam, lParam);
  }
}

}  // namespace orvane::forms
