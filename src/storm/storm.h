// The storm: the saver's animation as one state and a pure pass step, shared by the saver, orvane
// and the web page. The step decides what to draw and draws the random numbers; each front end
// does the drawing and reads its events between a pass's drawing and its count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/numbers.h"
#include "storm/block_copy.h"

namespace orvane::storm {

// The blocks' range is always measured with this constant, whatever BlockW and BlockH hold.
inline constexpr Integer kRangeMargin = 128;
inline constexpr Integer kSweepStep = 5;
inline constexpr Integer kScatterPasses = 30000;
inline constexpr Integer kSweepsPerWind = 4;
inline constexpr unsigned kSweepPauseMilliseconds = 100;

// The wind: the way the blocks drift, and the edge from which the clean picture sweeps back in
// (the right edge with the wind to the right).
enum class Wind : std::uint8_t { ToRight, ToLeft };

// What each wind is: the horizontal drift's factor as SpreadX starts with it (its sign is the
// wind's), and the wind it turns to after kSweepsPerWind sweeps.
struct WindWay {
  Integer spreadX;
  Wind turned;
};
inline constexpr WindWay kWindWays[] = {
    {6, Wind::ToLeft},    // Wind::ToRight
    {-6, Wind::ToRight},  // Wind::ToLeft
};
constexpr const WindWay& WayOf(Wind wind) {
  return kWindWays[static_cast<std::size_t>(wind)];
}

// The form-level variables of the saver, in their order of declaration; all 0 at first.
struct Storm {
  Integer Running = 0;       // True while the storm runs; leaving the saver clears it
  Integer SpreadX = 0;       // factor of the horizontal drift, 6 or -6: its sign is the wind's
  Integer SpreadY = 0;       // factor of the vertical drift, 2
  Integer BiasX = 0;         // subtracted in the horizontal drift, 1
  Integer BiasY = 0;         // subtracted in the vertical drift, 1
  Integer BlockW = 0;        // width of the copied block, 128 pixels
  Integer BlockH = 0;        // height of the copied block, 128 pixels
  Integer SrcX = 0;          // left edge of the block's source in Display, new each pass
  Integer SrcY = 0;          // top edge of the block's source in Display, new each pass
  Integer DriftX = 0;        // across from the block's source to its destination, each pass
  Integer DriftY = 0;        // down from the block's source to its destination, each pass
  Integer SweepX = 0;        // where the clean snapshot has come to in a sweep, in pixels
  Integer PassCount = 0;     // passes of the phase so far; a scatter phase ends past 30000
  Integer ScreenW = 0;       // width of the screen and of Display, in pixels
  Integer ScreenH = 0;       // height of the screen and of Display, in pixels
  Wind Direction{};          // the wind (at first Wind::ToRight), turned every fourth sweep
  Integer SweepCount = 0;    // sweeps since the wind last changed, 0 to 3
  Integer ScatterPhase = 0;  // True in the scatter phase, False in the sweep phase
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

// A pass up to the message processing between its drawing and its count: draws its four random
// numbers, places the block, and in the sweep phase moves the snapshot in, ending the sweep (and
// every fourth time turning the wind) once it has crossed the screen. Returns what to draw.
PassDrawing StormPass(Storm& storm);

// The rest of the pass, after its messages have been processed: counts it, and turns a scatter
// phase into a sweep once it has run past kScatterPasses passes.
void CountPass(Storm& storm);

// Passes of a sweep across a screen screenW pixels wide: SweepX from screenW down in steps of
// kSweepStep to the last value not below 0.
Long SweepPasses(Integer screenW);

// Passes of a whole cycle, a scatter phase and its sweep, after the first: the first scatter
// phase runs one pass more, since from then on the pass that ends a sweep counts as the next
// phase's first.
Long CyclePasses(Integer screenW);

}  // namespace orvane::storm
