/*
 * Settles which window the storm draws on and gathers what drawing on it needs: size, depth, place
 * on the screen and pixel format. OpenTarget makes a window, takes the root or accepts a given id,
 * and all three then pass through ReadGeometry, whose first answer also shows whether the window
 * exists. A window made here stays unmapped until MapOwnWindow, so the desktop behind it can be
 * taken as the picture first.
 */
#include "hack/x11/target_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane::hack::x11 {
namespace {

constexpr char kTitle[] = "Orvane";
constexpr char kClass[] = "orvane\0Orvane";  // WM_CLASS: instance and class, each 0-terminated

// Presses end the storm on a window of its own; the structure events report its resizing and its
// destruction.
constexpr uint32_t kOwnEvents = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
// Input on another program's window is that program's business (and a second client asking for
// its button presses would be refused).
constexpr uint32_t kForeignEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// count is in items of format bits, not in bytes, and for format 32 data must point to 32-bit
// values.
void SetProperty(Connection& x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 uint8_t format, uint32_t count, const void* data) {
  xcb_change_property(x.get(), XCB_PROP_MODE_REPLACE, window, property, type, format, count, data);
}

// WM_NORMAL_HINTS: the user chose the place and the size (ICCCM 4.1.2.3).
void SetUserPlacement(Connection& x, xcb_window_t window, const Placement& place) {
  constexpr uint32_t kUserPosition = 1, kUserSize = 2;
  // Flags first (1 | 2 = 3), then x, y, width and height; the other 13 words are zero. A negative
  // place keeps its bits through the cast: -10 goes out as 4294967286 and is read back as -10.
  uint32_t hints[18] = {kUserPosition | kUserSize, static_cast<uint32_t>(place.x),
                        static_cast<uint32_t>(place.y), static_cast<uint32_t>(place.width),
                        static_cast<uint32_t>(place.height)};
  SetProperty(x, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

// Besides returning the id it fills in the target's two close-button atoms; target.window is left
// to the caller.
xcb_window_t MakeOwnWindow(Connection& x, TargetWindow& target, const Options& options,
                           const Placement& place) {
  const xcb_screen_t& screen = x.screen();
  // The id is chosen on this side, so the requests below can use it without waiting. Should the
  // creation fail, ReadGeometry finds no window.
  const xcb_window_t window = xcb_generate_id(x.get());
  // No background until the snapshot is taken: mapping it then leaves the desktop in view.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, kOwnEvents};
  // Depth and visual are the root's, which is what lets ReadScreen copy from the root into a
  // pixmap of this window's depth.
  xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, window, screen.root,
                    static_cast<int16_t>(place.x), static_cast<int16_t>(place.y),
                    static_cast<uint16_t>(place.width), static_cast<uint16_t>(place.height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  SetProperty(x, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, std::strlen(kTitle), kTitle);
  // The title is plain ASCII, so the same bytes serve as STRING and as UTF8_STRING.
  SetProperty(x, window, x.Atom("_NET_WM_NAME"), x.Atom("UTF8_STRING"), 8, std::strlen(kTitle),
              kTitle);
  // sizeof, since strlen would stop at the inner zero: 6 + 1 + 6 + 1 = 14 bytes, both terminators
  // included.
  SetProperty(x, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof kClass, kClass);
  target.protocols = x.Atom("WM_PROTOCOLS");
  target.deleteWindow = x.Atom("WM_DELETE_WINDOW");
  // With this set, the window manager's close button sends a message, which the event loop matches
  // against these atoms, and the connection is not simply cut.
  SetProperty(x, window, target.protocols, XCB_ATOM_ATOM, 32, 1, &target.deleteWindow);
  if (options.geometry) {
    SetUserPlacement(x, window, place);
  } else {
    // Window managers read this property when the window is mapped, so it has to be set before
    // that.
    const xcb_atom_t fullScreen = x.Atom("_NET_WM_STATE_FULLSCREEN");
    SetProperty(x, window, x.Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &fullScreen);
  }
  return window;
}

PixelFormat FormatOf(const xcb_screen_t& screen, xcb_visualid_t visual) {
  PixelFormat format;
  format.black = screen.black_pixel;
  format.white = screen.white_pixel;
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
       xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
         xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t& type = *visuals.data;
      if (type.visual_id != visual) continue;
      format.trueColour = type._class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                          type._class == XCB_VISUAL_CLASS_DIRECT_COLOR;
      format.redMask = type.red_mask;
      format.greenMask = type.green_mask;
      format.blueMask = type.blue_mask;
      return format;
    }
  }
  // For an unknown visual the masks keep their defaults, and black and white are still filled in.
  format.trueColour = false;
  return format;
}

// Only the first request decides the result. If a later one fails, the format or the place keeps
// its default.
bool ReadGeometry(Connection& x, TargetWindow& target) {
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), target.window), nullptr);
  if (geometry == nullptr) return false;
  target.width = geometry->width;
  target.height = geometry->height;
  target.depth = geometry->depth;
  std::free(geometry);
  xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
      x.get(), xcb_get_window_attributes(x.get(), target.window), nullptr);
  if (attributes != nullptr) {
    target.format = FormatOf(x.screen(), attributes->visual);
    std::free(attributes);
  }
  const xcb_window_t root = x.screen().root;
  // Geometry gives a place relative to the parent, so the window's own corner is translated to the
  // root: a window at (4, 20) in a frame at (100, 50) yields (104, 70).
  xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
      x.get(), xcb_translate_coordinates(x.get(), target.window, root, 0, 0), nullptr);
  if (place != nullptr) {
    target.rootX = place->dst_x;
    target.rootY = place->dst_y;
    std::free(place);
  }
  return true;
}

}  // namespace

std::optional<TargetWindow> OpenTarget(Connection& x, const Options& options, std::string& error) {
  TargetWindow target;
  switch (options.target) {
    case Target::OwnWindow: {
      const xcb_screen_t& screen = x.screen();
      const Placement place =
          PlaceWindow(options.geometry, screen.width_in_pixels, screen.height_in_pixels);
      // The picture and the storm's copies are the window's size in the server's memory: a
      // window bigger than the screen would show no more, and would cost gigabytes.
      if (place.width > screen.width_in_pixels || place.height > screen.height_in_pixels) {
        // One side too long is enough: 1920x1200 on a 1920x1080 screen is refused. No window has
        // been made yet, so there is nothing to undo.
        char text[128];
        std::snprintf(text, sizeof text, "--geometry: %dx%d is larger than the screen (%dx%d)",
                      place.width, place.height, screen.width_in_pixels, screen.height_in_pixels);
        error = text;
        return std::nullopt;
      }
      target.own = true;
      target.window = MakeOwnWindow(x, target, options, place);
      break;
    }
    case Target::Root:
      target.root = true;
      target.window = x.screen().root;
      break;
    case Target::Given:
      target.window = options.window;
      // A given id may be the root's, and must then be treated as the root so that its background
      // is left alone.
      target.root = options.window == x.screen().root;
      break;
  }
  if (!target.own) {
    // Selected before the size is read, so that a later change of size arrives as an event. This
    // replaces only this connection's selection on the window; other programs keep theirs.
    const uint32_t events[] = {kForeignEvents};
    xcb_change_window_attributes(x.get(), target.window, XCB_CW_EVENT_MASK, events);
  }
  if (!ReadGeometry(x, target)) {
    char text[64];
    std::snprintf(text, sizeof text, "there is no window 0x%x", target.window);
    error = text;
    return std::nullopt;
  }
  return target;
}

// Only queues the request. StormWindow::Start sets the background first, so the window comes up
// with the picture already on it.
void MapOwnWindow(Connection& x, const TargetWindow& target) {
  if (target.own) xcb_map_window(x.get(), target.window);
}

}  // namespace orvane::hack::x11
