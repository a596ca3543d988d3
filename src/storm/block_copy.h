// One block of a drawing copied onto the same drawing, in pixels: what each pass of the saver's
// storm and of the dialog's miniature draws.
#pragma once

#include "core/numbers.h"

namespace orvane::storm {

struct BlockCopy {
  Integer x = 0, y = 0, width = 0, height = 0;  // destination
  Integer srcX = 0, srcY = 0;
  friend bool operator==(const BlockCopy&, const BlockCopy&) = default;
};

}  // namespace orvane::storm
