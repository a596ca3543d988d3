// The picture the storm blows apart, in a pixmap of the target window's size: Master.
#pragma once

#include <xcb/xcb.h>

#include "hack/picture/picture_source.h"
#include "hack/x11/connection.h"
#include "hack/x11/target_window.h"

namespace orvane::hack::x11 {

// How long xscreensaver-getimage may take before the picture is had another way (it takes
// ~0.01 s under the daemon, ~0.35 s for a grab of the desktop, more for a folder of images).
inline constexpr long kGetImageTimeoutMicros = 10'000'000;

enum class PictureOrigin { GetImage, Screen, StandIn };

struct StormPicture {
  xcb_pixmap_t pixmap = XCB_PIXMAP_NONE;
  PictureOrigin origin = PictureOrigin::StandIn;
  bool stopped = false;  // a stop was asked for while it was taken
};

// Through xscreensaver-getimage where it is on PATH, as XScreenSaver's own hacks do. When that
// fails: with PictureSource::Screen the part of the screen where the target lies is read; else,
// and when that fails too, the stand-in picture (picture/stand_in.h) is drawn.
StormPicture TakePicture(Connection& x, const TargetWindow& target, PictureSource source);

// A new pixmap of the target's size with picture (width x height) scaled over it as
// storm/fit.h fits it: covering it, its aspect kept, centred. The stand-in where the picture
// cannot be read back.
xcb_pixmap_t ScalePicture(Connection& x, const TargetWindow& target, xcb_pixmap_t picture,
                          uint16_t width, uint16_t height);

}  // namespace orvane::hack::x11
