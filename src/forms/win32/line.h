// A line shape over its container, without a window: a pen from (x1, y1) to (x2, y2) in the
// container's scale, solid or dotted, in a colour or inverting what lies under it.
#pragma once

#include "forms/win32/windowless.h"

namespace orvane::forms {

struct LineSettings {
  Single x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // in the container's scale
  COLORREF color = RGB(0, 0, 0);
  bool invert = false;  // draw mode: invert the pixels under the pen
  bool dotted = false;
  bool visible = true;
};

class Line : public Windowless {
 public:
  Line(Container& container, std::string name, LineSettings settings = {});

  void SetEnds(Single x1, Single y1, Single x2, Single y2);

  void Paint(HDC dc) override;
  bool HitTest(POINT) const override { return false; }  // lines take no mouse

 protected:
  RECT PaintArea() const override;

 private:
  LineSettings settings_;
};

}  // namespace orvane::forms
