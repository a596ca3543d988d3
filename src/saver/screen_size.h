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

// The screen that the saver covers, in pixels, as the system reports it: every monitor (the
// virtual screen), or the primary monitor where the system reports no virtual screen.
forms::PixelArea ScreenToCover();

// A screen reported empty leaves nothing to cover, and no window of the saver could be seen.
bool NothingToCover(const forms::PixelArea& screen);

}  // namespace orvane::saver
