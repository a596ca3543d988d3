#include "forms/win32/image.h"

namespace orvane::forms {

// Its surface has no back buffer: a repaint shows the picture and, around it, the background.
Image::Image(Container& container, std::string name, Single left, Single top, Single width,
             Single height, PicturePtr picture, bool visible)
    : Control(container, std::move(name),
              SurfaceSettings{.backColor = container.window().surface().backColor()}) {
  Move(left, top, width, height);
  SetVisible(visible);
  surface().SetPicture(std::move(picture));
}

void Image::Create() {
  CreateSurfaceWindow(ChildCreation(L"OrvaneImage"));
}

}  // namespace orvane::forms
