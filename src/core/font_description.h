// A font as the program stores and compares it: face, size in points, style and character set.
// Portable, so that stored properties and their defaults can hold fonts; the form layer turns
// one into a Windows font when it draws.
#pragma once

#include <string>

#include "core/numbers.h"

namespace orvane::inline core {

// ＭＳ Ｐゴシック, the Japanese face that the dialog's texts and the button's caption are
// designed in.
inline constexpr const wchar_t* kGothicFontName = L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF";

struct FontDescription {
  std::wstring name = L"MS Sans Serif";
  Single size = 8.25f;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  Integer charset = 0;  // 0 ANSI, 128 Shift-JIS

  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

}  // namespace orvane::inline core
