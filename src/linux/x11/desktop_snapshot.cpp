#include "linux/x11/desktop_snapshot.h"

#include <cstdio>
#include <string>

#include "linux/process/helper_process.h"

namespace orvane::hack::x11 {
namespace {

std::string Hex(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", id);
  return text;
}

void FillBlack(Connection& x, xcb_pixmap_t pixmap, const TargetWindow& target) {
  const xcb_gcontext_t gc = xcb_generate_id(x.get());
  const uint32_t black[] = {0};
  xcb_create_gc(x.get(), gc, pixmap, XCB_GC_FOREGROUND, black);
  const xcb_rectangle_t all{0, 0, target.width, target.height};
  xcb_poly_fill_rectangle(x.get(), pixmap, gc, 1, &all);
  xcb_free_gc(x.get(), gc);
}

// The screen where the target lies, other windows included; before a window of its own is
// mapped that is the desktop.
bool ReadRoot(Connection& x, xcb_pixmap_t pixmap, const TargetWindow& target) {
  if (target.depth != x.screen().root_depth) return false;
  const xcb_gcontext_t gc = xcb_generate_id(x.get());
  const uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
  xcb_create_gc(x.get(), gc, pixmap, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, values);
  xcb_copy_area(x.get(), x.screen().root, pixmap, gc, target.rootX, target.rootY, 0, 0,
                target.width, target.height);
  xcb_free_gc(x.get(), gc);
  return true;
}

}  // namespace

DesktopSnapshot TakeDesktopSnapshot(Connection& x, const TargetWindow& target) {
  DesktopSnapshot snapshot;
  snapshot.pixmap = xcb_generate_id(x.get());
  xcb_create_pixmap(x.get(), target.depth, snapshot.pixmap, target.window, target.width,
                    target.height);
  FillBlack(x, snapshot.pixmap, target);
  x.Sync();  // the helper draws into the pixmap through a connection of its own

  const HelperOutcome grabbed =
      RunHelper({"xscreensaver-getimage", "--desktop", Hex(target.window), Hex(snapshot.pixmap)},
                kGetImageTimeoutMicros);
  if (grabbed == HelperOutcome::Stopped) {
    snapshot.stopped = true;
  } else if (grabbed == HelperOutcome::Succeeded) {
    snapshot.source = SnapshotSource::GetImage;
  } else if (ReadRoot(x, snapshot.pixmap, target)) {
    snapshot.source = SnapshotSource::Root;
  }
  return snapshot;
}

}  // namespace orvane::hack::x11
