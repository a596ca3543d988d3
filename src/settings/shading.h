// The dialog's background: horizontal lines from dark blue at the top and bottom edges to pale
// lavender grey in the middle, one arch of a sine over the client height.
#pragma once

#include "core/numbers.h"

namespace orvane::settings {

// What the shading draws on: the form's client area in pixels.
class ShadingCanvas {
 public:
  virtual Single ScaleWidth() const = 0;
  virtual Single ScaleHeight() const = 0;
  virtual void DrawLine(Single x1, Single y1, Single x2, Single y2, Long colour) = 0;

 protected:
  // Held through this by the procedures that use it, never destroyed through it.
  ~ShadingCanvas() = default;
};

// The colour of a line of grey level grey: RGB(grey, grey, grey + 30).
Long ShadeColour(Integer grey);

// Draws lines 0 to the scale height inclusive, one past the last visible row. A step that fails
// is skipped: with a height of 0 the grey level cannot be computed and keeps its start value.
void ShadeBackground(ShadingCanvas& canvas);

}  // namespace orvane::settings
