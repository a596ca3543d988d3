// The dialog's miniature storm: 16 x 16 blocks of the photograph, picked at random, copied 1 to
// 3 pixels to the left and up to 1 pixel up or down, one block per pass, so that the picture
// smears leftward. One state struct, a start, and a pure pass.
#pragma once

#include "core/numbers.h"
#include "storm/block_copy.h"

namespace orvane::settings {

struct DemoState {
  Integer Running = 0;  // True while the loop runs; cleared by whatever ends the dialog
  Integer BlockW = 0;
  Integer BlockH = 0;
  Integer SpreadX = 0;  // factor of the random number in the horizontal drift
  Integer SpreadY = 0;
  Integer BiasX = 0;  // subtracted in the horizontal drift
  Integer BiasY = 0;
  Integer SrcX = 0;  // the block's source corner, new each pass
  Integer SrcY = 0;
  Integer DriftX = 0;  // from the block's source to its destination, new each pass
  Integer DriftY = 0;
};

// Sets the loop going: the constants, and the generator seeded from the time of day.
void StartDemo(DemoState& state);

// Picks the next block from four new random numbers; the picture box's size, in pixels, is read
// by the caller on every pass. A pick that fails keeps its previous value.
void PickBlock(DemoState& state, Single displayWidth, Single displayHeight);

// The picked block's copy within the picture box; fails when a corner leaves the Integer range.
storm::BlockCopy PickedCopy(const DemoState& state);

}  // namespace orvane::settings
