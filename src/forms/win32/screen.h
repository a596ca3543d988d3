// The screen as the forms see it: its size in twips, twips per pixel, and the application-wide
// mouse pointer.
#pragma once

#include "core/numbers.h"
#include "forms/screen_scale.h"

namespace orvane::forms {

enum class MousePointer { Default, Hourglass };

namespace Screen {

// Whole numbers, the nearest to 1440 over the dots per inch (15 at 96, 8 at 192).
Single TwipsPerPixel(Axis axis);
inline Single TwipsPerPixelX() {
  return TwipsPerPixel(Axis::X);
}
inline Single TwipsPerPixelY() {
  return TwipsPerPixel(Axis::Y);
}
// A length in twips as whole pixels on the screen, and back (a form's place and size, a user
// control's extent, whatever their own scale).
int TwipsToPixels(Single twips, Axis axis);
Single PixelsToTwips(int pixels, Axis axis);
// The primary monitor, in twips.
Single Width();
Single Height();

void SetMousePointer(MousePointer pointer);

}  // namespace Screen

// The cursor that the application's mouse pointer forces on every window, or none.
void* OverrideCursor();

}  // namespace orvane::forms
