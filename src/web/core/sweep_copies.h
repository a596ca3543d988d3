// A sweep's snapshot copies within one frame. Each pass of a sweep copies the snapshot over a
// part of Display that holds the part the pass before copied it over, so only the frame's last
// copy shows whole; of the others only what the pass's block copy reads of it matters. On a
// wide screen a frame of a sweep makes dozens of copies of up to the whole screen: doing only
// the parts that show keeps a sweep's frame as cheap as a scatter's, with the same pixels at
// the frame's end.
#pragma once

#include "core/block_copy.h"
#include "saver/storm.h"
#include "web/core/pixels.h"

namespace orvane::web {

// The part of snapshot (Master from its corner onto Display) that lies under block's source.
void CopySnapshotUnder(Picture display, const saver::SnapshotCopy& snapshot, Picture master,
                       const BlockCopy& block);

}  // namespace orvane::web
