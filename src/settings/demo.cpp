#include "settings/demo.h"

#include "core/random.h"
#include "core/steps.h"

namespace orvane::settings {
namespace {

// Products are formed in floating point and only then rounded.
Integer Scaled(Double factor, Double offset) {
  return ToInteger(factor * static_cast<Double>(Rnd()) - offset);
}

}  // namespace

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

void PickBlock(DemoState& state, Single displayWidth, Single displayHeight) {
  // The 16 is the block's size as a constant: the source always lies inside the picture.
  Step([&] { state.SrcX = Scaled(static_cast<Double>(displayWidth) - 16.0, 0); });
  Step([&] { state.SrcY = Scaled(static_cast<Double>(displayHeight) - 16.0, 0); });
  Step([&] { state.DriftX = Scaled(state.SpreadX, state.BiasX); });
  Step([&] { state.DriftY = Scaled(state.SpreadY, state.BiasY); });
}

storm::BlockCopy PickedCopy(const DemoState& state) {
  return storm::BlockCopy{.x = AddInteger(state.SrcX, state.DriftX),
                          .y = AddInteger(state.SrcY, state.DriftY),
                          .width = state.BlockW,
                          .height = state.BlockH,
                          .srcX = state.SrcX,
                          .srcY = state.SrcY};
}

}  // namespace orvane::settings
