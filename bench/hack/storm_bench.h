// orvane's passes on the display in $DISPLAY: storm passes per second as fast as it goes against
// a bare loop of the same block copies with the event check, on the same window, in this
// process; then the time from SIGTERM to the real program's exit.
#pragma once

#include <string>

namespace orvane::hack::bench {

void MeasurePasses();
void MeasureProgram(const std::string& orvane);

}  // namespace orvane::hack::bench
