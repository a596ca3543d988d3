#include "forms/win32/picture_box.h"

#include "core/steps.h"
#include "forms/win32/process.h"

namespace orvane::forms {

PictureBox::PictureBox(Container& container, std::string name, PictureBoxSettings settings)
    : Control(container, std::move(name), SurfaceSettings{settings.autoRedraw, settings.backColor}),
      autoSize_(settings.autoSize) {
  Move(settings.left, settings.top, settings.width, settings.height);
  SetVisible(settings.visible);
  surface().SetPicture(std::move(settings.picture));
  FitToPicture();
}

void PictureBox::Create() {
  CreateSurfaceWindow(ChildCreation(L"OrvanePictureBox"));
}

void PictureBox::SetPicture(PicturePtr picture) {
  surface().SetPicture(std::move(picture));
  FitToPicture();
}

void PictureBox::Refresh() {
  if (!exists()) return;
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Process::ShowDrawing();
}

void PictureBox::FitToPicture() {
  const PicturePtr& picture = surface().picture();
  if (!autoSize_ || picture == nullptr) return;
  const SurfaceWindow& parent = container().window();
  Move(Left(), Top(), parent.FromPixels(picture->width(), Axis::X),
       parent.FromPixels(picture->height(), Axis::Y));
}

LRESULT PictureBox::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!ClickTracker::Tracks(msg)) return Control::OnMouse(msg, wParam, lParam);
  if (click_.OnMouse(hwnd(), msg, lParam) && onClick) Step([&] { onClick(); });
  return 0;
}

}  // namespace orvane::forms
