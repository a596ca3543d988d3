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
// BitBlt does: the rest of the destination keeps what it showed. X's CopyArea fills that rest
// of a window from the window's background instead, so orvane copies only this part.
std::optional<BlockCopy> SourceWithin(const BlockCopy& copy, Integer width, Integer height);

}  // namespace orvane::storm
