#include "forms/win32/font.h"

#include <cmath>

namespace orvane::forms {

int FontHeightPixels(const Font& font) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return -static_cast<int>(
      std::nearbyint(font.size * static_cast<Single>(dpi > 0 ? dpi : 96) / 72.0f));
}

HFONT CreateFontFor(const Font& font) {
  LOGFONTW lf{};
  lf.lfHeight = FontHeightPixels(font);
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic ? TRUE : FALSE;
  lf.lfUnderline = font.underline ? TRUE : FALSE;
  lf.lfStrikeOut = font.strikethrough ? TRUE : FALSE;
  lf.lfCharSet = static_cast<BYTE>(font.charset);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  lstrcpynW(lf.lfFaceName, font.name.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

FontHandle::~FontHandle() {
  if (handle_ != nullptr) DeleteObject(handle_);
}

void FontHandle::Set(const Font& font) {
  if (handle_ != nullptr && font == font_) return;
  font_ = font;
  if (handle_ != nullptr) DeleteObject(handle_);
  handle_ = nullptr;
}

HFONT FontHandle::get() {
  if (handle_ == nullptr) handle_ = CreateFontFor(font_);
  return handle_;
}

}  // namespace orvane::forms
