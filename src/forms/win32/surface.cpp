#include "forms/win32/surface.h"

#include <algorithm>

#include "forms/repaint_plan.h"
#include "forms/win32/windowless.h"

namespace orvane::forms {

void Surface::SetAutoRedraw(bool on) {
  autoRedraw_ = on;
  if (!on) buffer_.reset();
}

void Surface::SetPicture(PicturePtr picture) {
  picture_ = std::move(picture);
  buffer_.reset();
  Invalidate();
}

PicturePtr Surface::Image() {
  if (autoRedraw_) return EnsureBuffer();
  return picture_;
}

HDC Surface::dc() {
  if (autoRedraw_) {
    const PicturePtr& buffer = EnsureBuffer();
    if (buffer != nullptr) return buffer->dc();
  }
  // The window classes have their own device context: the same one every time, never released.
  return owner_.exists() ? GetDC(owner_.hwnd()) : nullptr;
}

void Surface::Clear() {
  if (buffer_ != nullptr) {
    const RECT all{0, 0, width_, height_};
    FillBase(buffer_->dc(), all);
  }
  Invalidate();
}

void Surface::OnPaint(HDC target, const RECT& area) {
  if (buffer_ != nullptr) {
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top,
           buffer_->dc(), area.left, area.top, SRCCOPY);
    return;
  }
  FillBase(target, area);
}

void Surface::PaintWindow(HWND hwnd, const WindowlessList& overlay) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  OnPaint(dc, ps.rcPaint);
  overlay.Paint(dc, ps.rcPaint);
  EndPaint(hwnd, &ps);
}

bool Surface::OnSize(int width, int height) {
  if (width == width_ && height == height_) return false;
  PicturePtr old = std::move(buffer_);
  width_ = width;
  height_ = height;
  if (old != nullptr) {
    // Keep what was drawn; the new area starts as the background.
    PicturePtr& buffer = EnsureBuffer();
    if (buffer != nullptr) {
      BitBlt(buffer->dc(), 0, 0, std::min(width, old->width()), std::min(height, old->height()),
             old->dc(), 0, 0, SRCCOPY);
    }
  }
  return true;
}

void Surface::FillBase(HDC target, const RECT& area) const {
  // Each pixel once: the background only where the picture is not. A repaint of a strip costs
  // a strip.
  const RepaintPlan plan = PlanRepaint(Rect{area.left, area.top, area.right, area.bottom},
                                       picture_ != nullptr ? picture_->width() : 0,
                                       picture_ != nullptr ? picture_->height() : 0);
  if (!plan.background.empty()) {
    HBRUSH brush = CreateSolidBrush(backColor_);
    for (const Rect& part : plan.background) {
      const RECT r{part.left, part.top, part.right, part.bottom};
      FillRect(target, &r, brush);
    }
    DeleteObject(brush);
  }
  if (plan.picture) {
    const Rect& p = *plan.picture;
    BitBlt(target, p.left, p.top, p.right - p.left, p.bottom - p.top, picture_->dc(), p.left, p.top,
           SRCCOPY);
  }
}

PicturePtr& Surface::EnsureBuffer() {
  if (buffer_ == nullptr && width_ > 0 && height_ > 0) {
    buffer_ = Picture::Blank(width_, height_);
    if (buffer_ != nullptr) {
      const RECT all{0, 0, width_, height_};
      FillBase(buffer_->dc(), all);
    }
  }
  return buffer_;
}

void Surface::Invalidate() const {
  if (owner_.exists()) InvalidateRect(owner_.hwnd(), nullptr, FALSE);
}

}  // namespace orvane::forms
