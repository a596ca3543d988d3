// Pictures on a 24-bit TrueColor X server, for the programs that test orvane's X side in their
// own process: a picture put into a pixmap, and what a window shows read back, each pixel
// 0xRRGGBB, row by row from the top left.
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace orvane::hack::x11::testing {

struct XPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const XPixels&, const XPixels&) = default;
};

// How many pixels differ between two pictures of the same size; -1 for pictures of two sizes.
inline long Differing(const XPixels& a, const XPixels& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i] ? 1 : 0;
  return count;
}

// A new pixmap of depth 24 for drawable's screen holding picture, in strips that each fit in one
// request.
inline xcb_pixmap_t PixmapOf(xcb_connection_t* c, xcb_drawable_t drawable, const XPixels& picture) {
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, 24, pixmap, drawable, static_cast<uint16_t>(picture.width),
                    static_cast<uint16_t>(picture.height));
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  constexpr int kRows = 16;
  for (int y = 0; y < picture.height; y += kRows) {
    const int rows = std::min(kRows, picture.height - y);
    const auto* strip = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(picture.width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, 24,
                  static_cast<uint32_t>(rows * picture.width * 4),
                  reinterpret_cast<const uint8_t*>(strip));
  }
  xcb_free_gc(c, gc);
  return pixmap;
}

// What width x height of drawable from its corner show, once the server has carried out every
// request before; nullopt if it cannot be read.
inline std::optional<XPixels> Read(xcb_connection_t* c, xcb_drawable_t drawable, int width,
                                   int height) {
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0, static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), ~0u),
      nullptr);
  std::optional<XPixels> read;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  if (image != nullptr && xcb_get_image_data_length(image) == static_cast<int>(count * 4)) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    read = XPixels{width, height, {}};
    for (std::size_t i = 0; i < count; ++i) read->pixels.push_back(pixels[i] & 0xFFFFFF);
  }
  std::free(image);
  return read;
}

}  // namespace orvane::hack::x11::testing
