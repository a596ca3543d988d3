// How a surface without a back buffer repaints part of itself: its picture, drawn from the
// surface's top-left corner, where the picture lies, and the background colour only around it,
// so that no pixel is written twice.
#pragma once

#include <optional>
#include <vector>

#include "core/numbers.h"
#include "platform/geometry.h"

namespace orvane::forms {

struct RepaintPlan {
  // The part of the area that the picture covers, copied from the same place of the picture.
  std::optional<Rect> picture;
  // The rest of the area, filled with the background colour: strips around the picture that do
  // not overlap it or each other; none where the picture covers the whole area.
  std::vector<Rect> background;
};

// area: right and bottom exclusive. A picture of no size covers nothing.
RepaintPlan PlanRepaint(const Rect& area, Long pictureWidth, Long pictureHeight);

}  // namespace orvane::forms
