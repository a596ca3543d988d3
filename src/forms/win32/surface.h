// The drawing surface of a window (a form, a picture box, a user control, an image control):
// its background colour, its picture, and the switchable persistent back buffer. With the back
// buffer on, drawing goes to a memory bitmap of the window's size that repaints the window; with
// it off, drawing goes straight to the window and a repaint shows the background and the
// picture. The background colour is the one the surface was made with.
#pragma once

#include <windows.h>

#include "forms/win32/picture.h"
#include "forms/win32/window.h"

namespace orvane::forms {

class WindowlessList;

class Surface {
 public:
  Surface(const Window& owner, bool autoRedraw, COLORREF backColor)
      : owner_(owner), autoRedraw_(autoRedraw), backColor_(backColor) {}

  bool autoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on);

  COLORREF backColor() const { return backColor_; }

  const PicturePtr& picture() const { return picture_; }
  void SetPicture(PicturePtr picture);

  // The back buffer as a picture (made on first use); without a back buffer, the picture.
  PicturePtr Image();

  // Where drawing goes now: the back buffer's device context, or the window's own.
  HDC dc();

  // Fills with the background colour and draws the picture again.
  void Clear();

  void OnPaint(HDC target, const RECT& area);
  // Answers the window's WM_PAINT: the surface, then the windowless controls over it.
  void PaintWindow(HWND hwnd, const WindowlessList& overlay);
  // The window's client area in pixels; whether that is a new size.
  bool OnSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void FillBase(HDC target, const RECT& area) const;
  PicturePtr& EnsureBuffer();
  void Invalidate() const;

  const Window& owner_;
  bool autoRedraw_;
  COLORREF backColor_;
  PicturePtr picture_;
  PicturePtr buffer_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace orvane::forms
