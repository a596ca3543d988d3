/*
 * Draws lines of text in a box on the target window and takes them away again without a redraw.
 * Show saves the window area under the box in an off-screen pixmap, then paints the box; Hide
 * copies the saved area back. Hide works from box_ as the last Show left it, so it must run before
 * anything else draws there. Show does nothing without gc_, which is made only once a font is open
 * and measured.
 */
#include "hack/x11/fps_overlay.h"

#include <cstdlib>
#include <cstring>

namespace orvane::hack::x11 {
namespace {

// Larger ones first, where the server has them; "fixed" is built into every X server.
constexpr const char* kFonts[] = {"-misc-fixed-bold-r-normal--18-*-*-*-c-*-iso8859-1", "10x20",
                                  "9x15bold", "fixed"};

xcb_font_t OpenFont(Connection& x) {
  for (const char* name : kFonts) {
    const xcb_font_t font = xcb_generate_id(x.get());
    // Waits for the answer to each name in turn, because an unknown font shows only as an error. A
    // failed id is dropped and the next name gets a new one.
    xcb_generic_error_t* error = xcb_request_check(
        x.get(),
        xcb_open_font_checked(x.get(), font, static_cast<uint16_t>(std::strlen(name)), name));
    if (error == nullptr) return font;
    std::free(error);
  }
  return XCB_NONE;
}

}  // namespace

FpsOverlay::FpsOverlay(Connection& x, const TargetWindow& target) : x_(x), target_(target) {
  font_ = OpenFont(x_);
  if (font_ == XCB_NONE) return;
  xcb_query_font_reply_t* info =
      xcb_query_font_reply(x_.get(), xcb_query_font(x_.get(), font_), nullptr);
  // gc_ is still XCB_NONE here, which keeps Show from drawing; the destructor closes the font.
  if (info == nullptr) return;
  charWidth_ = info->max_bounds.character_width;
  ascent_ = info->font_ascent;
  descent_ = info->font_descent;
  std::free(info);
  gc_ = xcb_generate_id(x_.get());
  // In ascending order of the mask bits, as the protocol reads them. The last 0 turns graphics
  // exposures off, so the copies in Show and Hide send no events.
  const uint32_t values[] = {PixelOf({255, 255, 0}, target_.format),
                             PixelOf({0, 0, 0}, target_.format), font_, 0};
  xcb_create_gc(x_.get(), gc_, target_.window,
                XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT | XCB_GC_GRAPHICS_EXPOSURES,
                values);
}

FpsOverlay::~FpsOverlay() {
  if (under_ != XCB_NONE) xcb_free_pixmap(x_.get(), under_);
  if (gc_ != XCB_NONE) xcb_free_gc(x_.get(), gc_);
  if (font_ != XCB_NONE) xcb_close_font(x_.get(), font_);
}

void FpsOverlay::Show(const std::vector<std::string>& lines, uint16_t windowHeight) {
  if (gc_ == XCB_NONE || lines.empty()) return;
  // Takes the old box away while box_ still describes it; otherwise the copy below would save the
  // old figures as part of the picture.
  Hide();
  box_ = BoxFor(lines, charWidth_, ascent_, descent_, windowHeight);
  const auto width = static_cast<uint16_t>(box_.width);
  const auto height = static_cast<uint16_t>(box_.height);
  // Replaced only when the box outgrows it in either direction: after 100x40 a 90x40 box still
  // fits, while 120x30 gets a new pixmap of just 120x30.
  if (under_ == XCB_NONE || width > underWidth_ || height > underHeight_) {
    if (under_ != XCB_NONE) xcb_free_pixmap(x_.get(), under_);
    under_ = xcb_generate_id(x_.get());
    underWidth_ = width;
    underHeight_ = height;
    xcb_create_pixmap(x_.get(), target_.depth, under_, target_.window, width, height);
  }
  const auto x = static_cast<int16_t>(box_.x), y = static_cast<int16_t>(box_.y);
  xcb_copy_area(x_.get(), target_.window, under_, gc_, x, y, 0, 0, width, height);
  // The box in the background colour, then the text over it.
  const uint32_t black[] = {PixelOf({0, 0, 0}, target_.format)};
  const uint32_t yellow[] = {PixelOf({255, 255, 0}, target_.format)};
  xcb_change_gc(x_.get(), gc_, XCB_GC_FOREGROUND, black);
  const xcb_rectangle_t all{x, y, width, height};
  xcb_poly_fill_rectangle(x_.get(), target_.window, gc_, 1, &all);
  xcb_change_gc(x_.get(), gc_, XCB_GC_FOREGROUND, yellow);
  int baseline = box_.firstBaseline;
  for (const std::string& line : lines) {
    xcb_image_text_8(x_.get(), static_cast<uint8_t>(line.size()), target_.window, gc_,
                     static_cast<int16_t>(box_.textX), static_cast<int16_t>(baseline),
                     line.c_str());
    baseline += box_.lineHeight;
  }
  shown_ = true;
}

void FpsOverlay::Hide() {
  if (!shown_) return;
  xcb_copy_area(x_.get(), under_, target_.window, gc_, 0, 0, static_cast<int16_t>(box_.x),
                static_cast<int16_t>(box_.y), static_cast<uint16_t>(box_.width),
                static_cast<uint16_t>(box_.height));
  shown_ = false;
}

}  // namespace orvane::hack::x11
