#include "linux/x11/storm_picture.h"

#include "linux/picture/stand_in.h"
#include "linux/process/helper_process.h"

namespace orvane::hack::x11 {
namespace {

void Fill(Connection& x, xcb_pixmap_t pixmap, xcb_gcontext_t gc, std::uint32_t pixel,
          const xcb_rectangle_t& area) {
  xcb_change_gc(x.get(), gc, XCB_GC_FOREGROUND, &pixel);
  xcb_poly_fill_rectangle(x.get(), pixmap, gc, 1, &area);
}

void FillBlack(Connection& x, xcb_pixmap_t pixmap, const TargetWindow& target) {
  const xcb_gcontext_t gc = xcb_generate_id(x.get());
  xcb_create_gc(x.get(), gc, pixmap, 0, nullptr);
  Fill(x, pixmap, gc, x.screen().black_pixel, {0, 0, target.width, target.height});
  xcb_free_gc(x.get(), gc);
}

void DrawStandIn(Connection& x, xcb_pixmap_t pixmap, const TargetWindow& target) {
  const xcb_gcontext_t gc = xcb_generate_id(x.get());
  xcb_create_gc(x.get(), gc, pixmap, 0, nullptr);
  for (const Tile& tile : StandInTiles(target.width, target.height)) {
    Fill(x, pixmap, gc, PixelOf(tile.colour, target.format),
         {static_cast<int16_t>(tile.x), static_cast<int16_t>(tile.y),
          static_cast<uint16_t>(tile.width), static_cast<uint16_t>(tile.height)});
  }
  xcb_free_gc(x.get(), gc);
}

// The screen where the target lies, other windows included; before a window of its own is
// mapped that is the desktop.
bool ReadScreen(Connection& x, xcb_pixmap_t pixmap, const TargetWindow& target) {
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

StormPicture TakePicture(Connection& x, const TargetWindow& target, PictureSource source) {
  StormPicture picture;
  picture.pixmap = xcb_generate_id(x.get());
  xcb_create_pixmap(x.get(), target.depth, picture.pixmap, target.window, target.width,
                    target.height);
  FillBlack(x, picture.pixmap, target);  // what stays where getimage draws nothing
  x.Sync();  // the helper draws into the pixmap through a connection of its own

  const HelperOutcome grabbed =
      RunHelper(GetImageCommand(source, target.window, picture.pixmap), kGetImageTimeoutMicros);
  if (grabbed == HelperOutcome::Stopped) {
    picture.stopped = true;
  } else if (grabbed == HelperOutcome::Succeeded) {
    picture.origin = PictureOrigin::GetImage;
  } else if (source == PictureSource::Screen && ReadScreen(x, picture.pixmap, target)) {
    picture.origin = PictureOrigin::Screen;
  } else {
    DrawStandIn(x, picture.pixmap, target);
  }
  return picture;
}

}  // namespace orvane::hack::x11
