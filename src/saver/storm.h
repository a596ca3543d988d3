// The storm: the saver's animation as one state and a pure pass step. The step decides what to
// draw and draws the random numbers; the saver's form does the drawing and the message
// processing between a pass's drawing and its count.
#pragma once

#include <optional>

#include "startup/core/block_copy.h"
#include "startup/core/numbers.h"

namespace orvane::saver {

// The blocks' range is always measured with this constant, whatever BlockW and BlockH hold.
inline constexpr Integer kRangeMargin = 128;
inline constexpr Integer kSweepStep = 5;
inline constexpr Integer kScatterPasses = 30000;
inline constexpr Integer kSweepsPerWind = 4;
inline constexpr unsigned kSweepPauseMilliseconds = 100;

// The form-level variables of the saver, in their order of declaration; all 0 at first.
struct Storm {
  Integer Running = 0;
  Integer SpreadX = 0;
  Integer SpreadY = 0;
  Integer BiasX = 0;
  Integer BiasY = 0;
  Integer BlockW = 0;
  Integer BlockH = 0;
  Integer SrcX = 0;
  Integer SrcY = 0;
  Integer DriftX = 0;
  Integer DriftY = 0;
  Integer SweepX = 0;
  Integer PassCount = 0;
  Integer ScreenW = 0;
  Integer ScreenH = 0;
  Integer Direction = 0;
  Integer SweepCount = 0;
  Integer ScatterPhase = 0;
};

// Master's snapshot, from its corner (0, 0), copied onto Display.
struct SnapshotCopy {
  Integer x = 0, y = 0, width = 0, height = 0;  // destination
  friend bool operator==(const SnapshotCopy&, const SnapshotCopy&) = default;
};

// What one pass draws, in this order: the snapshot copy, the block copy, then, at the end of a
// sweep, Display's picture set to the clean snapshot followed by the pause.
struct PassDrawing {
  std::optional<SnapshotCopy> snapshot;
  std::optional<BlockCopy> block;  // of Display onto Display itself
  bool sweepEnded = false;
};

// Seeds the generator and sets the starting state from the screen size already in the state;
// draws one random number (the starting direction).
void StartStorm(Storm& storm);

// Steps A or B of a pass: four random numbers, the state for the pass and what it draws.
PassDrawing StormPass(Storm& storm);

// Steps D and E, after the pass's messages have been processed.
void CountPass(Storm& storm);

}  // namespace orvane::saver
