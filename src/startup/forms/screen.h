// The screen as the forms see it: its size in twips, twips per pixel, and the application-wide
// mouse pointer.
#pragma once

#include "../numbers.h"

namespace orvane::forms {

enum class MousePointer { Default, Hourglass };

namespace Screen {

Single TwipsPerPixelX();
Single TwipsPerPixelY();
Single Width();   // twips
Single Height();  // twips

void SetMousePointer(MousePointer pointer);
MousePointer GetMousePointer();

}  // namespace Screen

// The cursor that the application's mouse pointer forces on every window, or none.
void* OverrideCursor();

}  // namespace orvane::forms
