#include "platform.h"

namespace orvane {
namespace {
Platform* current = nullptr;
}

Platform& Api() { return *current; }

ScopedPlatform::ScopedPlatform(Platform& platform) : previous_(current) { current = &platform; }
ScopedPlatform::~ScopedPlatform() { current = previous_; }

}  // namespace orvane
