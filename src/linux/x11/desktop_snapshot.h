// The desktop as it is when the storm starts, in a pixmap of the target window's size: Master.
#pragma once

#include <xcb/xcb.h>

#include "linux/x11/connection.h"
#include "linux/x11/target_window.h"

namespace orvane::hack::x11 {

// How long xscreensaver-getimage may take before the root window is read instead (it takes
// ~0.01 s under the daemon, ~0.35 s without).
inline constexpr long kGetImageTimeoutMicros = 10'000'000;

enum class SnapshotSource { GetImage, Root, Nothing };

struct DesktopSnapshot {
  xcb_pixmap_t pixmap = XCB_PIXMAP_NONE;
  SnapshotSource source = SnapshotSource::Nothing;
  bool stopped = false;  // a stop was asked for while it was taken
};

// Through `xscreensaver-getimage --desktop` where it is on PATH, as XScreenSaver's own hacks do;
// else by reading the part of the root window where the target lies. The pixmap starts black,
// which is what stays where nothing could be read.
DesktopSnapshot TakeDesktopSnapshot(Connection& x, const TargetWindow& target);

}  // namespace orvane::hack::x11
