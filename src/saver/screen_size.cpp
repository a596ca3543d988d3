#include "saver/screen_size.h"

#include "platform/platform.h"

namespace orvane::saver {
namespace {

bool Empty(const forms::PixelArea& area) {
  return area.width <= 0 || area.height <= 0;
}

}  // namespace

Integer ScreenPixels(Single twips, Single twipsPerPixel) {
  return ToInteger(DivLong(ToLong(Double{twips}), ToLong(Double{twipsPerPixel})));
}

ScreenReport ReadScreen() {
  Platform& api = Api();
  return ScreenReport{
      {api.GetSystemMetrics(kSmXVirtualScreen), api.GetSystemMetrics(kSmYVirtualScreen),
       api.GetSystemMetrics(kSmCxVirtualScreen), api.GetSystemMetrics(kSmCyVirtualScreen)},
      {0, 0, api.GetSystemMetrics(kSmCxScreen), api.GetSystemMetrics(kSmCyScreen)},
      api.GetSystemMetrics(kSmCMonitors)};
}

forms::PixelArea ScreenToCover(const ScreenReport& screen) {
  return forms::VirtualScreenOrPrimary(screen.virtualScreen, screen.primary);
}

bool NothingToCover(const ScreenReport& screen) {
  const bool countsMonitors = !Empty(screen.virtualScreen);
  return Empty(screen.primary) || (countsMonitors && screen.monitors <= 0) ||
         Empty(ScreenToCover(screen));
}

bool ScreenChanged(const forms::PixelArea& covered, const ScreenReport& now) {
  const forms::PixelArea area = ScreenToCover(now);
  return NothingToCover(now) || area.left != covered.left || area.top != covered.top ||
         area.width != covered.width || area.height != covered.height;
}

}  // namespace orvane::saver
