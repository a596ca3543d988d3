// A window or device-context handle as the recorders write it down: the Long that the seam
// passes, in decimal. The tests read handles their own way, apart from the program's conversion.
#pragma once

#include <windows.h>

#include <string>

namespace orvane::testing {

inline std::string HandleNumber(const void* handle) {
  return std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(handle)));
}

}  // namespace orvane::testing
