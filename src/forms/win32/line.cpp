#include "forms/win32/line.h"

#include <algorithm>

#include "forms/win32/control.h"

namespace orvane::forms {

Line::Line(Container& container, std::string name, LineSettings settings)
    : Windowless(container, std::move(name)), settings_(settings) {
  SetEnds(settings.x1, settings.y1, settings.x2, settings.y2);
  SetVisible(settings.visible);
}

void Line::SetEnds(Single x1, Single y1, Single x2, Single y2) {
  settings_.x1 = x1;
  settings_.y1 = y1;
  settings_.x2 = x2;
  settings_.y2 = y2;
  Move(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) - std::min(x1, x2),
       std::max(y1, y2) - std::min(y1, y2));
}

RECT Line::PaintArea() const {
  RECT area = Bounds();
  InflateRect(&area, 1, 1);
  return area;
}

void Line::Paint(HDC dc) {
  const SurfaceWindow& surface = container().window();
  HPEN pen = CreatePen(settings_.dotted ? PS_DOT : PS_SOLID, 1, settings_.color);
  SelectObject(dc, pen);
  SetBkMode(dc, TRANSPARENT);
  if (settings_.invert) SetROP2(dc, R2_NOT);
  const int x1 = surface.ToPixels(settings_.x1, Axis::X);
  const int y1 = surface.ToPixels(settings_.y1, Axis::Y);
  const int x2 = surface.ToPixels(settings_.x2, Axis::X);
  const int y2 = surface.ToPixels(settings_.y2, Axis::Y);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // A pen leaves out the end point; a shape includes it.
  LineTo(dc, x2 + 1, y2);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

}  // namespace orvane::forms
