// The screen in twips, as the forms report it, from what the system says of it in pixels.
// Twips per pixel are whole numbers: then every whole pixel is a whole number of twips, and a
// place or size in twips divides back into the same pixels whichever way a form divides it.
#pragma once

#include "core/numbers.h"

namespace orvane::forms {

// Twips per pixel at a resolution of dpi dots per inch: the whole number nearest to 1440 / dpi,
// at least 1; 15, as at 96 dots per inch, when the resolution is unknown.
Single TwipsPerPixelAt(Long dpi);

// The two axes, whose twips per pixel may differ.
enum class Axis { X, Y };

// The scale of a surface's drawing and of the places of the controls on it.
enum class ScaleMode { Twips, Pixels };

// A length in the scale as whole pixels, rounded to the nearest, ties to even; and pixels as a
// length in the scale. twipsPerPixel is the axis's.
Long ToPixels(Single value, ScaleMode scale, Single twipsPerPixel);
Single FromPixels(Long pixels, ScaleMode scale, Single twipsPerPixel);

// A part of the screen. In pixels, (0, 0) is the primary monitor's top-left corner, so a monitor
// left of or above the primary one has a negative corner.
struct PixelArea {
  Long left = 0, top = 0, width = 0, height = 0;
};
struct TwipsArea {
  Single left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const TwipsArea&, const TwipsArea&) = default;
};

// Each side in pixels times its axis's twips per pixel.
TwipsArea AreaInTwips(PixelArea pixels, Single twipsPerPixelX, Single twipsPerPixelY);

// The area that holds every monitor: the virtual screen, or the primary monitor where the system
// reports no virtual screen (Windows 95 and NT 4 report an empty one).
PixelArea VirtualScreenOrPrimary(PixelArea virtualScreen, PixelArea primary);

}  // namespace orvane::forms
