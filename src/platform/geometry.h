// The rectangles and points of the platform's calls (RECT, POINT), in pixels, as the seam and the
// portable decisions that plan drawing share them.
#pragma once

#include "core/numbers.h"

namespace orvane::inline platform {

struct Rect {
  Long left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  Long x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace orvane::inline platform
