// An image control: a picture at its natural size from the top-left corner, clipped to the
// control; the rest shows the container's background colour.
#pragma once

#include "forms/win32/control.h"
#include "forms/win32/picture.h"

namespace orvane::forms {

class Image : public Control {
 public:
  Image(Container& container, std::string name, Single left, Single top, Single width,
        Single height, PicturePtr picture, bool visible = true);

  void Create() override;
  const PicturePtr& Picture() const { return surface().picture(); }
  void SetPicture(PicturePtr picture) { surface().SetPicture(std::move(picture)); }
};

}  // namespace orvane::forms
