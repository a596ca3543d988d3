#include "forms/screen_scale.h"

#include <cmath>

namespace orvane::forms {

Single TwipsPerPixelAt(Long dpi) {
  if (dpi <= 0) return 15;
  const Double nearest = std::nearbyint(1440.0 / static_cast<Double>(dpi));
  return nearest < 1 ? 1.0f : static_cast<Single>(nearest);
}

Long ToPixels(Single value, ScaleMode scale, Single twipsPerPixel) {
  const Single pixels = scale == ScaleMode::Pixels ? value : value / twipsPerPixel;
  return static_cast<Long>(std::nearbyint(pixels));
}

Single FromPixels(Long pixels, ScaleMode scale, Single twipsPerPixel) {
  const Single p = static_cast<Single>(pixels);
  return scale == ScaleMode::Pixels ? p : p * twipsPerPixel;
}

TwipsArea AreaInTwips(PixelArea p, Single twipsPerPixelX, Single twipsPerPixelY) {
  auto twips = [](Long pixels, Single perPixel) {
    return static_cast<Single>(static_cast<Double>(pixels) * static_cast<Double>(perPixel));
  };
  return {twips(p.left, twipsPerPixelX), twips(p.top, twipsPerPixelY),
          twips(p.width, twipsPerPixelX), twips(p.height, twipsPerPixelY)};
}

PixelArea VirtualScreenOrPrimary(PixelArea virtualScreen, PixelArea primary) {
  return virtualScreen.width > 0 && virtualScreen.height > 0 ? virtualScreen : primary;
}

}  // namespace orvane::forms
