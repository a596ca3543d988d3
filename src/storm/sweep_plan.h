// Which copies a sweep's passes need within a frame, the same for every front end. Each pass of
// a sweep copies Master's snapshot over the part of Display that the pass before copied it
// over, shifted by a step, so of all a frame's snapshot copies only the last shows whole; of the
// others only what the next block copy reads of them matters. On a wide screen a frame of a
// sweep holds several snapshot copies of up to the whole screen each: making only the parts that
// show keeps a sweep's frame to one such copy, with the same pixels on Display at the frame's
// end.
//
// The decisions only, in Display's pixels: the front end copies from Master as told (in memory,
// storm/memory/sweep_copies.h; orvane with X's CopyArea), each copy taking, like these
// rectangles, only what lies on both pictures.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "storm/block_copy.h"
#include "storm/storm.h"

namespace orvane::storm {

// width x height pixels of Master from (srcX, srcY) onto Display at (x, y).
struct MasterCopy {
  int x = 0, y = 0, width = 0, height = 0;
  int srcX = 0, srcY = 0;
  friend bool operator==(const MasterCopy&, const MasterCopy&) = default;
};

// The copies to make now, in order: at most four.
class MasterCopies {
 public:
  void Add(const MasterCopy& copy);
  const MasterCopy* begin() const { return copies_.data(); }
  const MasterCopy* end() const { return copies_.data() + count_; }
  std::size_t size() const { return count_; }

 private:
  std::array<MasterCopy, 4> copies_{};
  std::size_t count_ = 0;
};

// The snapshot copy of a pass deferred: a block copy first has the part of it that it reads
// copied, and the snapshot is made whole where it shows once the frame ends (or once a copy
// would need it whole before). After MakeWhole's copies, Display holds what every copy made one
// after the other leaves. Display and Master have the same size.
class SweepPlan {
 public:
  SweepPlan(int width, int height) : width_(width), height_(height) {}

  // Display has a new size; nothing is deferred any more.
  void Resize(int width, int height);
  // A pass's snapshot copy: deferred. What is made now: the one deferred before, whole, unless
  // this one covers it.
  MasterCopies Snapshot(const SnapshotCopy& copy);
  // Before a block copy of Display onto itself: the part of the deferred snapshot it reads.
  MasterCopies BeforeBlock(const BlockCopy& copy);
  // At a frame's end: the deferred snapshot, whole but where a block was copied over it since.
  MasterCopies MakeWhole();
  // Display is about to show the clean picture: what is deferred is no longer needed.
  void Forget() { deferred_.reset(); }

 private:
  struct Deferred {
    SnapshotCopy snapshot;
    std::optional<BlockCopy> blockOver;  // copied after the snapshot
  };

  void MakeWholeInto(MasterCopies& copies);

  int width_, height_;
  std::optional<Deferred> deferred_;
};

}  // namespace orvane::storm
