// The saver's screen: what the system reports of it, and its pixels from its size and corner in
// twips.
#pragma once

#include "core/numbers.h"
#include "forms/screen_scale.h"

namespace orvane::saver {

// twips / twipsPerPixel, each rounded to a Long first, divided with truncation and stored as an
// Integer. Fails (StepFailed) for a quotient outside the Integer range or a zero divisor. Exact
// for the form layer's whole twips per pixel, a negative corner included.
Integer ScreenPixels(Single twips, Single twipsPerPixel);

// What the system reports of its screen: the virtual screen around every monitor, the primary
// monitor's size, and the number of monitors (Windows 95 and NT 4 report 0 for the virtual
// screen and for the monitors alike).
struct ScreenReport {
  forms::PixelArea virtualScreen, primary;
  int monitors = 0;
};
ScreenReport ReadScreen();

// The screen that the saver covers, in pixels: every monitor (the virtual screen), or the primary
// monitor where the system reports no virtual screen.
forms::PixelArea ScreenToCover(const ScreenReport& screen);

// A screen reported empty leaves nothing to cover, and no window of the saver could be seen: a
// primary monitor without pixels, or no monitor at all where the system counts them (with every
// output off, a 1 x 1 virtual screen somewhere far off is all that is left).
bool NothingToCover(const ScreenReport& screen);

// The screen is no longer the one covered: another size or place, or nothing left to cover.
bool ScreenChanged(const forms::PixelArea& covered, const ScreenReport& now);

}  // namespace orvane::saver
