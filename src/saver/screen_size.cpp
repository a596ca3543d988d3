#include "saver/screen_size.h"

#include "platform/platform.h"

namespace orvane::saver {

Integer ScreenPixels(Single twips, Single twipsPerPixel) {
  return ToInteger(DivLong(ToLong(Double{twips}), ToLong(Double{twipsPerPixel})));
}

PixelArea ScreenToCover() {
  Platform& api = Api();
  const PixelArea virtualScreen{
      api.GetSystemMetrics(kSmXVirtualScreen), api.GetSystemMetrics(kSmYVirtualScreen),
      api.GetSystemMetrics(kSmCxVirtualScreen), api.GetSystemMetrics(kSmCyVirtualScreen)};
  const PixelArea primary{0, 0, api.GetSystemMetrics(kSmCxScreen),
                          api.GetSystemMetrics(kSmCyScreen)};
  return VirtualScreenOrPrimary(virtualScreen, primary);
}

bool NothingToCover(const PixelArea& screen) {
  return screen.width <= 0 || screen.height <= 0;
}

}  // namespace orvane::saver
