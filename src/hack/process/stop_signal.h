// SIGTERM (how XScreenSaver ends a hack), SIGINT and SIGHUP ask the program to stop. The handler
// only sets a flag and writes a byte to a pipe, both async-signal-safe; the pass loop reads the
// flag, and every wait of the program watches the pipe, so a stop ends a pause at once.
#pragma once

namespace orvane::hack {

class StopSignal {
 public:
  // Installs the handlers; a broken pipe to the X server then shows as a lost connection
  // instead of killing the process.
  static void Install();
  static bool Requested();
  // Waits up to micros microseconds; true when a stop was asked for before or meanwhile.
  static bool WaitFor(long micros);
  // The read end of the pipe, readable once a stop was asked for.
  static int WakeFd();
  // Once a stop was asked for: ends the process by the signal that asked, its default action
  // restored, so that whoever started it sees it ended by that signal (XScreenSaver counts a
  // hack that exits on SIGTERM as having ended abnormally). Returns only when no stop was asked
  // for.
  static void EndByTheSignal();
};

}  // namespace orvane::hack
