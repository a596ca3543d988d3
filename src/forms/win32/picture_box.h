// A picture box: a child window with its own drawing surface, a device context for gdi32, a
// switchable persistent back buffer, a picture and an image.
#pragma once

#include <functional>

#include "forms/win32/control.h"
#include "forms/win32/surface.h"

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

  Long hDC() { return static_cast<Long>(reinterpret_cast<INT_PTR>(surface_.dc())); }
  bool AutoRedraw() const { return surface_.autoRedraw(); }
  void SetAutoRedraw(bool on) { surface_.SetAutoRedraw(on); }
  const PicturePtr& Picture() const { return surface_.picture(); }
  void SetPicture(PicturePtr picture);
  PicturePtr Image() { return surface_.Image(); }
  // Repaints the whole box now and puts it on the screen, instead of at the next messages.
  void Refresh();
  Surface& surface() { return surface_; }

  std::function<void()> onClick;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void FitToPicture();

  bool autoSize_;
  Surface surface_;
  ClickTracker click_;
};

}  // namespace orvane::forms
