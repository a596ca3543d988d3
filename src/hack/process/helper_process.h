// Runs a helper program (xscreensaver-getimage) found on PATH and waits for it, within a time
// limit, giving up at once when the program is asked to stop. A helper given up on is asked to
// end and given a moment to put things back before it is killed.
#pragma once

#include <string>
#include <vector>

namespace orvane::hack {

enum class HelperOutcome {
  Succeeded,  // ran and exited with 0
  Failed,     // not found, not started, exited otherwise, or ended by the time limit
  Stopped,    // a stop was asked for meanwhile; the helper has been ended
};

HelperOutcome RunHelper(const std::vector<std::string>& argv, long timeoutMicros);

}  // namespace orvane::hack
