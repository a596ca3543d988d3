#include "settings/demo.h"

#include "core/random.h"
#include "storm/block_pick.h"

namespace orvane::settings {

void StartDemo(DemoState& state) {
  state.Running = True;
  state.BlockW = 16;
  state.BlockH = 16;
  state.BiasX = 1;
  state.BiasY = 1;
  Randomize();
  state.SpreadX = -2;
  state.SpreadY = 2;
}

namespace {

// The range of a block's corner within the picture box's extent: extent - 16 in floating point,
// the block's size as a constant, so that the source always lies inside the picture.
struct Range {
  Single extent;
  Double operator()() const { return static_cast<Double>(extent) - 16.0; }
};

}  // namespace

void PickBlock(DemoState& state, Single displayWidth, Single displayHeight) {
  storm::PickBlock(state, Range{displayWidth}, Range{displayHeight});
}

storm::BlockCopy PickedCopy(const DemoState& state) {
  return storm::PickedCopy(state);
}

}  // namespace orvane::settings
