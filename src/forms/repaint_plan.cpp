#include "forms/repaint_plan.h"

#include <algorithm>

namespace orvane::forms {
namespace {

bool Empty(const Rect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

RepaintPlan PlanRepaint(const Rect& area, Long pictureWidth, Long pictureHeight) {
  RepaintPlan plan;
  if (Empty(area)) return plan;
  const Rect covered{std::max<Long>(area.left, 0), std::max<Long>(area.top, 0),
                     std::min(area.right, std::max<Long>(pictureWidth, 0)),
                     std::min(area.bottom, std::max<Long>(pictureHeight, 0))};
  if (Empty(covered)) {
    plan.background.push_back(area);
    return plan;
  }
  plan.picture = covered;
  // Whole rows above and below the picture, and beside it only its own rows.
  const Rect above{area.left, area.top, area.right, covered.top};
  const Rect left{area.left, covered.top, covered.left, covered.bottom};
  const Rect right{covered.right, covered.top, area.right, covered.bottom};
  const Rect below{area.left, covered.bottom, area.right, area.bottom};
  for (const Rect& part : {above, left, right, below}) {
    if (!Empty(part)) plan.background.push_back(part);
  }
  return plan;
}

}  // namespace orvane::forms
