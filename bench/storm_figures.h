// What the saver's and orvane's benchmarks both measure and print of the storm's passes: storm
// rounds against the bare loop of the same copies, and whole cycles.
#pragma once

#include <cstdio>
#include <vector>

#include "measure.h"
#include "storm/storm.h"

namespace orvane::bench {

// Runs pass() until the storm has ended cycles sweeps; returns the passes run.
template <class Pass>
long RunCycles(const storm::Storm& storm, int cycles, Pass pass) {
  long passes = 0;
  for (int sweeps = 0; sweeps < cycles; ++passes) {
    const bool sweeping = storm.ScatterPhase == False;
    pass();
    if (sweeping && storm.ScatterPhase != False) ++sweeps;
  }
  return passes;
}

// The rounds' passes per second, the bare loop's (bareLabel: what it does beside the copies), the
// storm / bare ratio of each pair and the bare loop against itself, the machine's noise.
inline void PrintPassRates(const std::vector<double>& storms, double bare, const char* bareLabel,
                           const std::vector<double>& ratios, const std::vector<double>& noise) {
  const Spread ratio = SpreadOf(ratios), self = SpreadOf(noise);
  std::printf("storm scatter passes per second     %10.0f\n", Median(storms));
  char label[64];
  std::snprintf(label, sizeof label, "bare copy + %s per second", bareLabel);
  std::printf("%-36s%10.0f\n", label, bare);
  std::printf(
      "  ratio storm / bare, median pair   %10.3f   (target >= 0.95; middle half %.3f to %.3f)\n",
      ratio.median, ratio.low, ratio.high);
  std::printf("  bare / bare, the machine's noise  %10.3f   (middle half %.3f to %.3f)\n",
              self.median, self.low, self.high);
}

// Whole cycles' passes per second against the bare loop's, and how long one cycle after the
// first takes on a screen screenW pixels wide.
inline void PrintCycles(double cycles, double bare, Integer screenW) {
  const Long passes = storm::CyclePasses(screenW);
  std::printf("whole cycles, passes per second     %10.0f   (sweeps and 100 ms pauses included)\n",
              cycles);
  std::printf("  ratio cycles / bare               %10.3f\n", cycles / bare);
  std::printf("  one cycle takes                   %10.2f s   (%ld passes)\n", passes / cycles,
              static_cast<long>(passes));
}

}  // namespace orvane::bench
