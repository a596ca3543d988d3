#include "storm/storm.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "core/steps.h"
#include "storm/block_pick.h"

namespace orvane::storm {
namespace {

// The range of a block's corner within extent: extent - 128, an Integer subtraction.
struct Range {
  Integer extent;
  Double operator()() const { return SubInteger(extent, kRangeMargin); }
};

std::optional<BlockCopy> Block(const Storm& s) {
  std::optional<BlockCopy> copy;
  Step([&] { copy = PickedCopy(s); });
  return copy;
}

std::optional<SnapshotCopy> Snapshot(const Storm& s) {
  std::optional<SnapshotCopy> copy;
  Step([&] {
    switch (s.Direction) {
      case Wind::ToRight:
        copy = SnapshotCopy{s.SweepX, 0, SubInteger(s.ScreenW, s.SweepX), s.ScreenH};
        break;
      case Wind::ToLeft:
        copy = SnapshotCopy{NegInteger(s.SweepX), 0, s.ScreenW, s.ScreenH};
        break;
    }
  });
  return copy;
}

void EndSweep(Storm& s, PassDrawing& drawing) {
  s.SweepX = s.ScreenW;
  drawing.sweepEnded = true;
  Step([&] { s.SweepCount = AddInteger(s.SweepCount, 1); });
  if (s.SweepCount >= kSweepsPerWind) {
    s.SweepCount = 0;
    s.Direction = WayOf(s.Direction).turned;
    Step([&] { s.SpreadX = NegInteger(s.SpreadX); });
  }
  s.ScatterPhase = True;
  s.PassCount = 0;
}

}  // namespace

void StartStorm(Storm& s) {
  Randomize();
  s.Running = True;
  s.SweepX = s.ScreenW;
  const Single r = Rnd();
  Step([&] {
    const Integer drawn = ToInteger(std::floor(2.0 * static_cast<Double>(r)));
    s.Direction = drawn == 0 ? Wind::ToRight : Wind::ToLeft;
  });
  s.ScatterPhase = True;
  s.PassCount = 0;
  s.BlockW = 128;
  s.BlockH = 128;
  s.BiasX = 1;
  s.BiasY = 1;
  s.SweepCount = 0;
  s.SpreadX = WayOf(s.Direction).spreadX;
  s.SpreadY = 2;
}

PassDrawing StormPass(Storm& s) {
  PassDrawing drawing;
  if (s.ScatterPhase != 0) {
    PickBlock(s, Range{s.ScreenW}, Range{s.ScreenH});
    drawing.block = Block(s);
    return drawing;
  }
  // The block's top edge ranges over the part that the sweep has not reached yet.
  PickBlock(s, Range{s.ScreenW}, Range{s.SweepX});
  drawing.snapshot = Snapshot(s);
  drawing.block = Block(s);
  Step([&] { s.SweepX = SubInteger(s.SweepX, kSweepStep); });
  if (s.SweepX < 0) EndSweep(s, drawing);
  return drawing;
}

void CountPass(Storm& s) {
  Step([&] { s.PassCount = AddInteger(s.PassCount, 1); });
  if (s.PassCount > kScatterPasses) {
    s.PassCount = 0;
    s.ScatterPhase = False;
  }
}

Long SweepPasses(Integer screenW) {
  return std::max<Long>(0, screenW) / kSweepStep + 1;
}

Long CyclePasses(Integer screenW) {
  return kScatterPasses + SweepPasses(screenW);
}

}  // namespace orvane::storm
