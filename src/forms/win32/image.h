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
  const PicturePtr& Picture() const { return picture_; }
  void SetPicture(PicturePtr picture);

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  PicturePtr picture_;
};

}  // namespace orvane::forms
