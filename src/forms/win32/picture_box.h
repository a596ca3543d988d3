// A picture box: a child window with its own drawing surface, a device context for gdi32, a
// switchable persistent back buffer, a picture and an image.
#pragma once

#include <functional>

#include "forms/win32/control.h"

namespace orvane::forms {

struct PictureBoxSettings {
  Single left = 0, top = 0, width = 0, height = 0;  // in the container's scale
  bool visible = true;
  bool autoRedraw = false;
  bool autoSize = false;
  COLORREF backColor = RGB(0, 0, 0);
  PicturePtr picture;
};

class PictureBox : public Control {
 public:
  PictureBox(Container& container, std::string name, PictureBoxSettings settings);

  void Create() override;

  bool AutoRedraw() const { return surface().autoRedraw(); }
  void SetAutoRedraw(bool on) { surface().SetAutoRedraw(on); }
  const PicturePtr& Picture() const { return surface().picture(); }
  void SetPicture(PicturePtr picture);
  PicturePtr Image() { return surface().Image(); }
  // Repaints the whole box now and puts it on the screen, instead of at the next messages.
  void Refresh();

  std::function<void()> onClick;

 protected:
  LRESULT OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void FitToPicture();

  bool autoSize_;
  ClickTracker click_;
};

}  // namespace orvane::forms
