// The saver's screen in pixels, from the screen's size and corner in twips.
#pragma once

#include "startup/core/numbers.h"

namespace orvane::saver {

// twips / twipsPerPixel, each rounded to a Long first, divided with truncation and stored as an
// Integer. Fails (StepFailed) for a quotient outside the Integer range or a zero divisor. Exact
// for the form layer's whole twips per pixel, a negative corner included.
Integer ScreenPixels(Single twips, Single twipsPerPixel);

}  // namespace orvane::saver
