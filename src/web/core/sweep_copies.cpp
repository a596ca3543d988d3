/*
 * Intersects a snapshot's rectangle with a block copy's source and copies just that overlap from
 * Master to Display.
 */
#include "web/core/sweep_copies.h"

#include <algorithm>

namespace orvane::web {

void CopySnapshotUnder(Picture display, const saver::SnapshotCopy& snapshot, Picture master,
                       const BlockCopy& block) {
  // With snapshot.x 100 and width 50, srcX 120 and block width 64, columns 120 to 149 are filled
  // from Master's column 20 on.
  const int left = std::max<int>(snapshot.x, block.srcX);
  const int top = std::max<int>(snapshot.y, block.srcY);
  const int right = std::min<int>(snapshot.x + snapshot.width, block.srcX + block.width);
  const int bottom = std::min<int>(snapshot.y + snapshot.height, block.srcY + block.height);
  // Right and bottom are exclusive, so rectangles that merely touch copy nothing.
  if (left >= right || top >= bottom) return;
  // Master's pixel (0, 0) lands on Display's (snapshot.x, snapshot.y).
  CopyPixels(display, left, top, right - left, bottom - top, master, left - snapshot.x,
             top - snapshot.y);
}

}  // namespace orvane::web
