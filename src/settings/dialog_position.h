// Where the dialog goes on the screen: centred across, one third of the spare height above it
// and two thirds below. Everything in twips.
#pragma once

#include "core/numbers.h"

namespace orvane::settings {

// (screen width − form width) / 2, the division truncating toward zero.
Long DialogLeft(Single screenWidth, Single formWidth);
// (screen height − form height) / 3, the division truncating toward zero.
Long DialogTop(Single screenHeight, Single formHeight);

}  // namespace orvane::settings
