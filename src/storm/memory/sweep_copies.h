// A sweep's copies as a front end that draws in memory makes them within one frame (the pass's
// surface in memory). Each pass of a sweep copies the snapshot over a part of Display that holds
// the part the pass before copied it over, so only the frame's last copy shows whole; of the
// others only what the pass's block copy reads of it matters. On a wide screen a frame of a
// sweep makes dozens of copies of up to the whole screen: doing only the parts that show keeps
// a sweep's frame as cheap as a scatter's, with the same pixels at the frame's end.
#pragma once

#include <optional>

#include "storm/block_copy.h"
#include "storm/front_end.h"
#include "storm/memory/pixels.h"
#include "storm/storm.h"

namespace orvane::storm {

// The copies of a storm's passes onto Display, the snapshot copy deferred: a block copy first
// copies the part of it that it reads, and the snapshot is made whole where it shows once the
// frame ends (or once a copy would need it whole before). After MakeWhole, Display holds what
// every copy made one after the other leaves.
class SweepCopies {
 public:
  // display and master have the same size.
  SweepCopies(Picture display, Picture master) : display_(display), master_(master) {}

  // Master's snapshot, from its corner, onto Display: deferred. A later one that covers it
  // takes its place.
  void CopySnapshot(const SnapshotCopy& copy);
  // A block of Display onto Display itself, after the part of the deferred snapshot it reads.
  void CopyBlock(const BlockCopy& copy);
  // All of Display shows the clean picture again, and what is deferred is no longer needed.
  void ShowClean();
  // Display is about to be made clean: what is deferred is no longer needed.
  void Forget() { deferred_.reset(); }
  // The deferred snapshot, whole but where a block has been copied over it since.
  void MakeWhole();

 private:
  struct Deferred {
    SnapshotCopy snapshot;
    std::optional<BlockCopy> blockOver;  // copied after the snapshot
  };

  Picture display_;
  Picture master_;
  std::optional<Deferred> deferred_;
};

static_assert(PassSurface<SweepCopies>);

}  // namespace orvane::storm
