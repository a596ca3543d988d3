#include "shared/shared_module.h"

#include "platform/platform.h"

namespace orvane::Zoph_B {
namespace {

Rect PointRect() {
  const Long x = ZoomOriginX, y = ZoomOriginY;
  return Rect{x, y, x, y};
}

}  // namespace

void EnableSystemKeys(Boolean enabled) {
  const Long uiParam = static_cast<Integer>(~enabled);  // True gives 0, False gives -1
  Api().SystemParametersInfoA(kSpiSetScreenSaverRunning, static_cast<std::uint32_t>(uiParam),
                              nullptr, 0);
}

void ZoomOpen(Long hwnd) {
  const Rect point = PointRect();
  Rect window{};
  Api().GetWindowRect(hwnd, &window);
  Api().DrawAnimatedRects(hwnd, kIdAniCaption, &point, &window);
}

void ZoomClose(Long hwnd) {
  const Rect point = PointRect();
  Rect window{};
  Api().GetWindowRect(hwnd, &window);
  Api().DrawAnimatedRects(hwnd, kIdAniCaption, &window, &point);
}

Boolean IsWindowsNT() {
  OsVersionInfo info{};
  info.dwOSVersionInfoSize = sizeof(OsVersionInfo);
  const Long result = Api().GetVersionExA(&info);
  return ToBoolean(result == 1 && info.dwPlatformId == kVerPlatformWin32Nt);
}

}  // namespace orvane::Zoph_B
