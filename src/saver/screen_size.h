// The saver's screen size in pixels, from the screen's size in twips.
#pragma once

#include "startup/numbers.h"

namespace orvane::saver {

// twips / twipsPerPixel, each rounded to a Long first, divided with truncation and stored as an
// Integer. Fails (StepFailed) for a quotient outside the Integer range or a zero divisor.
Integer ScreenPixels(Single twips, Single twipsPerPixel);

}  // namespace orvane::saver
