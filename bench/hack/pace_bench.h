// orvane's pace at its defaults, on private Xvfbs of its own:
//   - the CPU of orvane and of its X server over the same seconds, against decayscreen and its X
//     server, both at their defaults on the root window of a 1024 x 768 Xvfb each, side by side;
//     the rounds swap the servers;
//   - how long a whole cycle (scatter, sweep and pause) and its sweep take at 1024 x 768 and
//     3840 x 2160, with the program's own window code at the default options, and the cycle
//     against its pauses alone, the least it can take.
#pragma once

#include <string>

namespace orvane::hack::bench {

void MeasureCpu(const std::string& orvane, const std::string& decayscreen);
void MeasureCycles();

}  // namespace orvane::hack::bench
