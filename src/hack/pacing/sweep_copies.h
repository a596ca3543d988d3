// A sweep's copies as orvane makes them within a frame. Each pass of a sweep copies Master's
// snapshot over the part of Display that the pass before copied it over, shifted by a step, so
// of all a frame's snapshot copies only the last shows whole; of the others only what the next
// block copy reads of them matters. On a wide screen a frame of a sweep holds several snapshot
// copies of up to the whole screen each: making only the parts that show keeps a sweep's frame
// to one such copy, with the same pixels on the window at the frame's end.
//
// The decisions only, in Display's pixels: the caller copies from Master as told, with X's
// CopyArea, which like these rectangles takes only what lies on both drawables.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "storm/block_copy.h"
#include "storm/storm.h"

namespace orvane::hack {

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
// would need it whole before). Display and Master have the same size.
class SweepCopies {
 public:
  SweepCopies(int width, int height) : width_(width), height_(height) {}

  // Display has a new size; nothing is deferred any more.
  void Resize(int width, int height);
  // A pass's snapshot copy: deferred. What is made now: the one deferred before, whole, unless
  // this one covers it.
  MasterCopies Snapshot(const storm::SnapshotCopy& copy);
  // Before a block copy of Display onto itself: the part of the deferred snapshot it reads.
  MasterCopies BeforeBlock(const storm::BlockCopy& copy);
  // At a frame's end: the deferred snapshot, whole but where a block was copied over it since.
  MasterCopies MakeWhole();
  // Display is about to show the clean picture: what is deferred is no longer needed.
  void Forget() { deferred_.reset(); }

 private:
  struct Deferred {
    storm::SnapshotCopy snapshot;
    std::optional<storm::BlockCopy> blockOver;  // copied after the snapshot
  };

  void MakeWholeInto(MasterCopies& copies);

  int width_, height_;
  std::optional<Deferred> deferred_;
};

}  // namespace orvane::hack
