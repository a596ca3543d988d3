#include "saver/screen_size.h"

#include "platform/platform.h"

namespace orvane::saver {

Integer ScreenPixels(Single twips, Single twipsPerPixel) {
  return ToInteger(DivLong(ToLong(Double{twips}), ToLong(Double{twipsPerPixel})));
}

forms::PixelArea ScreenToCover() {
  Platform& api = Api();
  const forms::PixelArea virtualScreen{
      api.GetSystemMetrics(kSmXVirtualScreen), api.GetSystemMetrics(kSmYVirtualScreen),
      api.GetSystemMetrics(kSmCxVirtualScreen), api.GetSystemMetrics(kSmCyVirtualScreen)};
  const forms::PixelArea primary{0, 0, api.GetSystemMetrics(kSmCxScreen),
                                 api.GetSystemMetrics(kSmCyScreen)};
  return forms::VirtualScreenOrPrimary(virtualScreen, primary);
}

bool NothingToCover(const forms::PixelArea& screen) {
  return screen.width <= 0 || screen.height <= 0;
}

}  // namespace orvane::saver
