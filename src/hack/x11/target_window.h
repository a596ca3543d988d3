// The window the storm draws on: the daemon's, one given by id, the root, or one of its own.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

#include "hack/options/options.h"
#include "hack/picture/stand_in.h"
#include "hack/x11/connection.h"

namespace orvane::hack::x11 {

struct TargetWindow {
  xcb_window_t window = XCB_WINDOW_NONE;
  bool own = false;   // made here: a key, a click or the close button ends the storm
  bool root = false;  // the root window keeps its own background, the user's desktop
  std::uint16_t width = 0, height = 0;
  std::uint8_t depth = 0;
  std::int16_t rootX = 0, rootY = 0;  // its place on the screen
  PixelFormat format;                 // of its visual
  xcb_atom_t protocols = XCB_ATOM_NONE, deleteWindow = XCB_ATOM_NONE;
};

// Finds or makes the window and selects the events the storm needs on it. A window of its own is
// made unmapped (see MapOwnWindow). nullopt, with the reason in error, when the window is not
// there or one of its own would be larger than the screen.
std::optional<TargetWindow> OpenTarget(Connection& x, const Options& options, std::string& error);

// Shows a window of its own; other windows are the caller's to show.
void MapOwnWindow(Connection& x, const TargetWindow& target);

}  // namespace orvane::hack::x11
