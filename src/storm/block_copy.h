// One block of a drawing copied onto the same drawing, in pixels: what each pass of the saver's
// storm and of the dialog's miniature draws.
#pragma once

#include <optional>

#include "core/numbers.h"

namespace orvane::storm {

struct BlockCopy {
  Integer x = 0, y = 0, width = 0, height = 0;  // destination
  Integer srcX = 0, srcY = 0;
  friend bool operator==(const BlockCopy&, const BlockCopy&) = default;
};

// The part of copy whose source lies within a width x height drawing, its destination moved
// with it; nullopt when none does. What a copy takes where the platform clips its source, as
// BitBlt does: the rest of the destination keeps what it showed. The pass hands every front end
// only this part (X's CopyArea would fill the rest of a window from its background).
std::optional<BlockCopy> SourceWithin(const BlockCopy& copy, Integer width, Integer height);

}  // namespace orvane::storm
