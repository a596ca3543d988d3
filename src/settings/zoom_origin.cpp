#include "settings/zoom_origin.h"

#include "core/steps.h"
#include "platform/platform.h"
#include "shared/shared_module.h"

namespace orvane::settings {

void TakeZoomOrigin() {
  Point at{};
  if (Api().GetCursorPos(&at) == 0) {
    Zoph_B::ZoomOriginX = 0;
    Zoph_B::ZoomOriginY = 0;
    return;
  }
  Step([&] { Zoph_B::ZoomOriginX = ToInteger(at.x); });
  Step([&] { Zoph_B::ZoomOriginY = ToInteger(at.y); });
}

}  // namespace orvane::settings
