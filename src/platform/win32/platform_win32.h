// The production binding of the seam: every call goes straight to Windows.
#pragma once

#include "platform/platform.h"

namespace orvane::inline platform {

Platform& Win32Platform();

}  // namespace orvane::inline platform
