// A sweep's copies as a front end that draws in memory makes them within one frame (the pass's
// surface in memory): only the copies the sweep's plan (storm/sweep_plan.h) asks for, so that a
// sweep's frame on a wide screen stays as cheap as a scatter's, with the same pixels at the
// frame's end.
#pragma once

#include "storm/block_copy.h"
#include "storm/front_end.h"
#include "storm/memory/pixels.h"
#include "storm/storm.h"
#include "storm/sweep_plan.h"

namespace orvane::storm {

// The copies of a storm's passes onto Display, the snapshot copy deferred: a block copy first
// copies the part of it that it reads, and the snapshot is made whole where it shows once the
// frame ends (or once a copy would need it whole before). After MakeWhole, Display holds what
// every copy made one after the other leaves.
class SweepCopies {
 public:
  // display and master have the same size.
  SweepCopies(Picture display, Picture master)
      : display_(display), master_(master), plan_(display.width, display.height) {}

  // Master's snapshot, from its corner, onto Display: deferred. A later one that covers it
  // takes its place.
  void CopySnapshot(const SnapshotCopy& copy);
  // A block of Display onto Display itself, after the part of the deferred snapshot it reads.
  void CopyBlock(const BlockCopy& copy);
  // All of Display shows the clean picture again, and what is deferred is no longer needed.
  void ShowClean();
  // Display is about to be made clean: what is deferred is no longer needed.
  void Forget() { plan_.Forget(); }
  // The deferred snapshot, whole but where a block has been copied over it since.
  void MakeWhole();

 private:
  void CopyFromMaster(const MasterCopies& copies);

  Picture display_;
  Picture master_;
  SweepPlan plan_;
};

static_assert(PassSurface<SweepCopies>);

}  // namespace orvane::storm
