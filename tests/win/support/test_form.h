// The plain form of the toolkit's tests: a caption, a background, and a client area of the size
// given in pixels at 96 dots per inch (15 twips a pixel), 100 pixels off the screen's corner.
#pragma once

#include <windows.h>

#include "forms/win32/form.h"

namespace orvane::testing {

inline forms::FormSettings PlainForm(const wchar_t* caption, int width, int height,
                                     COLORREF backColor = RGB(0, 0, 0)) {
  return forms::FormSettings{.caption = caption,
                             .backColor = backColor,
                             .left = 1500,
                             .top = 1500,
                             .clientWidth = static_cast<Single>(width * 15),
                             .clientHeight = static_cast<Single>(height * 15)};
}

}  // namespace orvane::testing
