// The --fps box on the window, in yellow on black like XScreenSaver's. The storm must never
// copy it about: what it covers is kept aside while it is shown and put back before the next
// frame draws.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "hack/pacing/rate_meter.h"
#include "hack/x11/connection.h"
#include "hack/x11/target_window.h"

namespace orvane::hack::x11 {

class FpsOverlay {
 public:
  // Without any of its fonts on the server it shows nothing.
  FpsOverlay(Connection& x, const TargetWindow& target);
  ~FpsOverlay();
  FpsOverlay(const FpsOverlay&) = delete;
  FpsOverlay& operator=(const FpsOverlay&) = delete;

  // Keeps what lies under the box, then draws the box.
  void Show(const std::vector<std::string>& lines, uint16_t windowHeight);
  // Puts back what the box covered.
  void Hide();
  // The window was drawn afresh as a whole: nothing to put back.
  void Forget() { shown_ = false; }

 private:
  Connection& x_;
  const TargetWindow& target_;
  xcb_font_t font_ = XCB_NONE;
  xcb_gcontext_t gc_ = XCB_NONE;
  int charWidth_ = 0, ascent_ = 0, descent_ = 0;
  xcb_pixmap_t under_ = XCB_NONE;  // what the box covers
  uint16_t underWidth_ = 0, underHeight_ = 0;
  TextBox box_;
  bool shown_ = false;
};

}  // namespace orvane::hack::x11
