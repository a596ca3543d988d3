// Fonts of the forms: a font is a plain value (face, points, style, character set); a FontHandle
// is the Windows font made from one, for as long as something draws with it.
#pragma once

#include <windows.h>

#include "core/font_description.h"

namespace orvane::forms {

using Font = FontDescription;

// The font's height in pixels on the screen, as GDI wants it (negative: the character height).
int FontHeightPixels(const Font& font);

// A new Windows font for the screen; the caller deletes it (or lets a FontHandle own it).
HFONT CreateFontFor(const Font& font);

// Owns the Windows font of one Font value and makes it again when the value changes.
class FontHandle {
 public:
  FontHandle() = default;
  explicit FontHandle(const Font& font) { Set(font); }
  ~FontHandle();
  FontHandle(const FontHandle&) = delete;
  FontHandle& operator=(const FontHandle&) = delete;

  void Set(const Font& font);
  const Font& font() const { return font_; }
  HFONT get();

 private:
  Font font_;
  HFONT handle_ = nullptr;
};

}  // namespace orvane::forms
