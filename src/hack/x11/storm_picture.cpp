/*
 * Builds the pixmaps in the server's memory that the storm copies from. TakePicture blackens a new
 * one, lets a helper process draw into it and, when that fails, falls back on the screen or on
 * drawn tiles. ScalePicture reads such a pixmap back, scales it in the program and uploads the
 * result into another. Both hand over a pixmap that is not freed here, so the caller owns it.
 */
#include "hack/x11/storm_picture.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

#include "hack/picture/scale.h"
#include "hack/picture/stand_in.h"
#include "hack/process/helper_process.h"
#include "storm/fit.h"

namespace orvane::hack::x11 {
namespace {

// Leaves the new foreground set in gc. XCB copies pixel and area into its request buffer before
// returning, so callers may pass temporaries.
void Fill(Connection& x, xcb_pixmap_t pixmap, xcb_gcontext_t gc, std::uint32_t pixel,
          const xcb_rectangle_t& area) {
  xcb_change_gc(x.get(), gc, XCB_GC_FOREGROUND, &pixel);
  xcb_poly_fill_rectangle(x.get(), pixmap, gc, 1, &area);
}

void FillBlack(Connection& x, xcb_pixmap_t pixmap, const TargetWindow& target) {
  // Created on the pixmap, not the window: a graphics context fits only drawables of the depth it
  // was made for.
  const xcb_gcontext_t gc = xcb_generate_id(x.get());
  xcb_create_gc(x.get(), gc, pixmap, 0, nullptr);
  Fill(x, pixmap, gc, x.screen().black_pixel, {0, 0, target.width, target.height});
  // Freeing it at once is fine, as the server takes one connection's requests in order and has
  // filled the area by then.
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
  // The values stand in the order of their mask bits. Without IncludeInferiors the windows lying
  // on the root would be clipped out of the copy; the 0 turns off the exposure events a copy
  // otherwise causes.
  const uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
  xcb_create_gc(x.get(), gc, pixmap, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, values);
  // Where the target reaches past the screen's edge there is nothing to copy, and the pixmap keeps
  // what it held.
  xcb_copy_area(x.get(), x.screen().root, pixmap, gc, target.rootX, target.rootY, 0, 0,
                target.width, target.height);
  xcb_free_gc(x.get(), gc);
  return true;
}

// How the server lays out images of this depth.
std::optional<ImageLayout> LayoutFor(Connection& x, uint8_t depth, uint16_t width,
                                     uint16_t height) {
  const xcb_setup_t* setup = xcb_get_setup(x.get());
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
       xcb_format_next(&formats)) {
    const xcb_format_t& f = *formats.data;
    // Only formats with whole bytes per pixel pass: 32 bits gives 4 bytes, while 1 or 4 bits is
    // skipped and can end in nullopt.
    if (f.depth != depth || f.bits_per_pixel % 8 != 0) continue;
    return ImageLayout{width, height, f.bits_per_pixel / 8,
                       StrideFor(width, f.bits_per_pixel, f.scanline_pad)};
  }
  return std::nullopt;
}

// bytes must hold stride * height bytes, laid out as layout says, and depth must be the pixmap's
// own.
void PutImage(Connection& x, xcb_pixmap_t pixmap, const ImageLayout& layout, uint8_t depth,
              std::span<const uint8_t> bytes) {
  const xcb_gcontext_t gc = xcb_generate_id(x.get());
  xcb_create_gc(x.get(), gc, pixmap, 0, nullptr);
  // Each request within the server's limit, with room for its header.
  const long limit = std::min<long>(4L * xcb_get_maximum_request_length(x.get()) - 64, 1L << 22);
  // The server counts its limit in four-byte units, hence the 4L above. With the 4 MiB cap a
  // stride of 7680 bytes gives 4194304 / 7680 = 546 rows a request. At least one row keeps the
  // loop moving.
  const int rows = std::max(1, static_cast<int>(limit / std::max(1, layout.stride)));
  for (int y = 0; y < layout.height; y += rows) {
    // The last strip takes what is left: 1080 rows go as 546 and 534.
    const int count = std::min(rows, layout.height - y);
    xcb_put_image(x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                  static_cast<uint16_t>(layout.width), static_cast<uint16_t>(count), 0,
                  static_cast<int16_t>(y), 0, depth,
                  static_cast<uint32_t>(count) * static_cast<uint32_t>(layout.stride),
                  bytes.data() + static_cast<std::size_t>(y) * layout.stride);
  }
  xcb_free_gc(x.get(), gc);
}

// Waits for the server's answer. A window that is mapped inside an unmapped parent counts as
// mapped; one that cannot be asked about does not.
bool Mapped(Connection& x, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(x.get(), xcb_get_window_attributes(x.get(), window), nullptr);
  const bool mapped = attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(attributes);
  return mapped;
}

}  // namespace

// target already carries the new size, while width and height are those of picture, which must
// have the target's depth.
xcb_pixmap_t ScalePicture(Connection& x, const TargetWindow& target, xcb_pixmap_t picture,
                          uint16_t width, uint16_t height) {
  const xcb_pixmap_t scaled = xcb_generate_id(x.get());
  xcb_create_pixmap(x.get(), target.depth, scaled, target.window, target.width, target.height);
  // The part of the picture that covers the window, its aspect kept.
  const storm::PictureRect part = storm::FitPicture(width, height, target.width, target.height);
  const auto from = LayoutFor(x, target.depth, static_cast<uint16_t>(part.width),
                              static_cast<uint16_t>(part.height));
  const auto to = LayoutFor(x, target.depth, target.width, target.height);
  xcb_get_image_reply_t* image =
      from && to && part.width > 0
          ? xcb_get_image_reply(
                x.get(),
                xcb_get_image(x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, picture,
                              static_cast<int16_t>(part.x), static_cast<int16_t>(part.y),
                              static_cast<uint16_t>(part.width), static_cast<uint16_t>(part.height),
                              ~0u),
                nullptr)
          : nullptr;
  // Keeps the scaler from reading past the reply: 640x480 at 4 bytes a pixel needs 2560 * 480 =
  // 1228800 bytes. Padding may make the reply longer.
  if (image != nullptr &&
      xcb_get_image_data_length(image) >= from->stride * static_cast<long>(from->height)) {
    const std::span<const uint8_t> bytes(
        xcb_get_image_data(image), static_cast<std::size_t>(xcb_get_image_data_length(image)));
    PutImage(x, scaled, *to, target.depth, ScaleNearest(bytes, *from, *to));
  } else {
    DrawStandIn(x, scaled, target);
  }
  // bytes points into this reply, so it is freed only after the upload; free accepts nullptr.
  std::free(image);
  return scaled;
}

StormPicture TakePicture(Connection& x, const TargetWindow& target, PictureSource source) {
  StormPicture picture;
  picture.pixmap = xcb_generate_id(x.get());
  xcb_create_pixmap(x.get(), target.depth, picture.pixmap, target.window, target.width,
                    target.height);
  FillBlack(x, picture.pixmap, target);  // what stays where getimage draws nothing
  x.Sync();  // the helper draws into the pixmap through a connection of its own

  // getimage unmaps the window for a moment to read the desktop under it, and maps it again
  // when it is done; ended before that (a stop, the time limit), it leaves it unmapped.
  const bool mapped = !target.own && !target.root && Mapped(x, target.window);
  const HelperOutcome grabbed =
      RunHelper(GetImageCommand(source, target.window, picture.pixmap), kGetImageTimeoutMicros);
  // Only a window that was mapped before is mapped again, so one its owner kept hidden stays
  // hidden.
  if (mapped && grabbed != HelperOutcome::Succeeded && !Mapped(x, target.window)) {
    xcb_map_window(x.get(), target.window);
    x.Sync();
  }
  // After a stop no fallback is drawn: the pixmap holds whatever the helper left, and origin keeps
  // its default.
  if (grabbed == HelperOutcome::Stopped) {
    picture.stopped = true;
  } else if (grabbed == HelperOutcome::Succeeded) {
    picture.origin = PictureOrigin::GetImage;
  } else if (source == PictureSource::Screen && ReadScreen(x, picture.pixmap, target)) {
    picture.origin = PictureOrigin::Screen;
  } else {
    // Reached for other sources, and for the screen when ReadScreen refuses the depth; origin is
    // StandIn by default.
    DrawStandIn(x, picture.pixmap, target);
  }
  return picture;
}

}  // namespace orvane::hack::x11
