#include "storm/storm.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "core/steps.h"

namespace orvane::storm {
namespace {

// Each number is drawn before anything of its statement can fail, so that a pass always draws
// its four. The products are exact in double; only the result is rounded.

// (extent - 128) x r: a block's corner somewhere within extent.
void SetCorner(Integer& target, Integer extent) {
  const Single r = Rnd();
  Step([&] { target = ToInteger(SubInteger(extent, kRangeMargin) * Double{r}); });
}

// spread x r - bias: a block's offset from its source to its destination.
void SetDrift(Integer& target, Integer spread, Integer bias) {
  const Single r = Rnd();
  Step([&] { target = ToInteger(spread * Double{r} - bias); });
}

std::optional<BlockCopy> Block(const Storm& s) {
  std::optional<BlockCopy> copy;
  Step([&] {
    copy = BlockCopy{AddInteger(s.SrcX, s.DriftX),
                     AddInteger(s.SrcY, s.DriftY),
                     s.BlockW,
                     s.BlockH,
                     s.SrcX,
                     s.SrcY};
  });
  return copy;
}

std::optional<SnapshotCopy> Snapshot(const Storm& s) {
  std::optional<SnapshotCopy> copy;
  Step([&] {
    if (s.Direction == 0) {
      copy = SnapshotCopy{s.SweepX, 0, SubInteger(s.ScreenW, s.SweepX), s.ScreenH};
    } else if (s.Direction == 1) {
      copy = SnapshotCopy{NegInteger(s.SweepX), 0, s.ScreenW, s.ScreenH};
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
    s.Direction = static_cast<Integer>(s.Direction ^ 1);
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
  Step([&] { s.Direction = ToInteger(std::floor(2.0 * static_cast<Double>(r))); });
  s.ScatterPhase = True;
  s.PassCount = 0;
  s.BlockW = 128;
  s.BlockH = 128;
  s.BiasX = 1;
  s.BiasY = 1;
  s.SweepCount = 0;
  s.SpreadX = s.Direction == 0 ? 6 : -6;
  s.SpreadY = 2;
}

PassDrawing StormPass(Storm& s) {
  PassDrawing drawing;
  if (s.ScatterPhase != 0) {
    SetCorner(s.SrcX, s.ScreenW);
    SetCorner(s.SrcY, s.ScreenH);
    SetDrift(s.DriftX, s.SpreadX, s.BiasX);
    SetDrift(s.DriftY, s.SpreadY, s.BiasY);
    drawing.block = Block(s);
    return drawing;
  }
  // The block's top edge ranges over the part that the sweep has not reached yet.
  SetCorner(s.SrcX, s.ScreenW);
  SetCorner(s.SrcY, s.SweepX);
  SetDrift(s.DriftX, s.SpreadX, s.BiasX);
  SetDrift(s.DriftY, s.SpreadY, s.BiasY);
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
