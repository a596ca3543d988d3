// The point from which the dialog's zoom animations start and to which they return: where the
// mouse cursor is when the dialog loads.
#pragma once

namespace orvane::settings {

// Reads the cursor position into Zoph_B::ZoomOriginX and ZoomOriginY. A failed read gives
// (0, 0); a coordinate that does not fit in an Integer leaves that one variable as it was.
void TakeZoomOrigin();

}  // namespace orvane::settings
