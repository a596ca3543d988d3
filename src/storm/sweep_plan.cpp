#include "storm/sweep_plan.h"

#include <algorithm>

namespace orvane::storm {
namespace {

// A rectangle of Display, [left, right) x [top, bottom).
struct Area {
  long left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
};

Area Common(const Area& a, const Area& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool Holds(const Area& outer, const Area& inner) {
  return inner.Empty() || (outer.left <= inner.left && outer.top <= inner.top &&
                           inner.right <= outer.right && inner.bottom <= outer.bottom);
}

// What a width x height copy to (x, y) from (srcX, srcY) writes on a Display of that size from
// a source of the same size: the pixels whose destination and source both lie on them.
Area Written(long x, long y, long width, long height, long srcX, long srcY, int displayW,
             int displayH) {
  const long dx = x - srcX, dy = y - srcY;
  return Common(Common({x, y, x + width, y + height}, {0, 0, displayW, displayH}),
                {dx, dy, dx + displayW, dy + displayH});
}

}  // namespace

void MasterCopies::Add(const MasterCopy& copy) {
  if (copy.width > 0 && copy.height > 0 && count_ < copies_.size()) copies_[count_++] = copy;
}

namespace {

Area SnapshotArea(const SnapshotCopy& s, int width, int height) {
  return Written(s.x, s.y, s.width, s.height, 0, 0, width, height);
}

Area BlockArea(const BlockCopy& b, int width, int height) {
  return Written(b.x, b.y, b.width, b.height, b.srcX, b.srcY, width, height);
}

// The pixels of Display the block copy reads.
Area BlockSource(const BlockCopy& b, int width, int height) {
  const Area to = BlockArea(b, width, height);
  const long dx = b.x - b.srcX, dy = b.y - b.srcY;
  return {to.left - dx, to.top - dy, to.right - dx, to.bottom - dy};
}

// The snapshot's copy within part (a part of its area).
void AddPart(MasterCopies& copies, const SnapshotCopy& s, const Area& part) {
  if (part.Empty()) return;
  copies.Add({static_cast<int>(part.left), static_cast<int>(part.top),
              static_cast<int>(part.right - part.left), static_cast<int>(part.bottom - part.top),
              static_cast<int>(part.left - s.x), static_cast<int>(part.top - s.y)});
}

}  // namespace

void SweepPlan::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  deferred_.reset();
}

MasterCopies SweepPlan::Snapshot(const SnapshotCopy& copy) {
  MasterCopies copies;
  if (deferred_ && !Holds(SnapshotArea(copy, width_, height_),
                          SnapshotArea(deferred_->snapshot, width_, height_))) {
    MakeWholeInto(copies);
  }
  deferred_ = Deferred{copy, std::nullopt};
  return copies;
}

MasterCopies SweepPlan::BeforeBlock(const BlockCopy& copy) {
  MasterCopies copies;
  if (deferred_ && deferred_->blockOver) MakeWholeInto(copies);  // a block over a block over it
  if (deferred_) {
    const SnapshotCopy& s = deferred_->snapshot;
    AddPart(copies, s,
            Common(SnapshotArea(s, width_, height_), BlockSource(copy, width_, height_)));
    deferred_->blockOver = copy;
  }
  return copies;
}

MasterCopies SweepPlan::MakeWhole() {
  MasterCopies copies;
  MakeWholeInto(copies);
  return copies;
}

void SweepPlan::MakeWholeInto(MasterCopies& copies) {
  if (!deferred_) return;
  const SnapshotCopy s = deferred_->snapshot;
  const Area whole = SnapshotArea(s, width_, height_);
  Area over;  // what the block copied over it, which stays
  if (const auto& b = deferred_->blockOver) over = Common(whole, BlockArea(*b, width_, height_));
  deferred_.reset();
  if (over.Empty()) {
    AddPart(copies, s, whole);
    return;
  }
  // Around it: the rows above and below, and beside it in its rows.
  AddPart(copies, s, {whole.left, whole.top, whole.right, over.top});
  AddPart(copies, s, {whole.left, over.bottom, whole.right, whole.bottom});
  AddPart(copies, s, {whole.left, over.top, over.left, over.bottom});
  AddPart(copies, s, {over.right, over.top, whole.right, over.bottom});
}

}  // namespace orvane::storm
