// The pick of a block, the same for both animations that copy one per pass, the saver's storm and
// the dialog's miniature, over the same fields of their states (SrcX, SrcY, DriftX, DriftY from
// SpreadX, SpreadY, BiasX, BiasY, and the copy of BlockW x BlockH). Each random number is drawn
// before anything of its statement can fail, so that a pick always draws its four, in this order;
// a statement that fails keeps its field's value.
#pragma once

#include "core/numbers.h"
#include "core/random.h"
#include "core/steps.h"
#include "storm/block_copy.h"

namespace orvane::storm {

// range() x r, rounded once: a block's corner somewhere within the range, which may fail.
template <class Range>
void PickCorner(Integer& target, Range range) {
  const Single r = Rnd();
  Step([&] { target = ToInteger(range() * Double{r}); });
}

// spread x r - bias, rounded once: a block's offset from its source to its destination.
inline void PickDrift(Integer& target, Integer spread, Integer bias) {
  const Single r = Rnd();
  Step([&] { target = ToInteger(spread * Double{r} - bias); });
}

// Four numbers: the corner across within rangeX(), down within rangeY(), then the drifts.
template <class State, class RangeX, class RangeY>
void PickBlock(State& s, RangeX rangeX, RangeY rangeY) {
  PickCorner(s.SrcX, rangeX);
  PickCorner(s.SrcY, rangeY);
  PickDrift(s.DriftX, s.SpreadX, s.BiasX);
  PickDrift(s.DriftY, s.SpreadY, s.BiasY);
}

// The picked block's copy onto the same picture; fails when a corner leaves the Integer range.
template <class State>
BlockCopy PickedCopy(const State& s) {
  return BlockCopy{.x = AddInteger(s.SrcX, s.DriftX),
                   .y = AddInteger(s.SrcY, s.DriftY),
                   .width = s.BlockW,
                   .height = s.BlockH,
                   .srcX = s.SrcX,
                   .srcY = s.SrcY};
}

}  // namespace orvane::storm
