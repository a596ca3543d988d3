#include "platform/platform.h"

#include <cstdlib>

namespace orvane::inline platform {
namespace {
Platform* current = nullptr;
}

Platform& Api() {
  return *current;
}

void EndProcess() {
  current->ExitProcess(0);
  std::abort();  // never reached: no binding returns from ExitProcess
}

ScopedPlatform::ScopedPlatform(Platform& platform) : previous_(current) {
  current = &platform;
}
ScopedPlatform::~ScopedPlatform() {
  current = previous_;
}

}  // namespace orvane::inline platform
