#include "storm/memory/sweep_copies.h"

#include <algorithm>

namespace orvane::storm {
namespace {

// A rectangle of Display, [left, right) x [top, bottom).
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;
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

// What CopyPixels writes of a width x height copy to (x, y) of target from (srcX, srcY) of
// source: the pixels whose destination and source both lie inside their pictures.
Area Written(Picture target, int x, int y, int width, int height, Picture source, int srcX,
             int srcY) {
  const int dx = x - srcX, dy = y - srcY;
  return Common(Common({x, y, x + width, y + height}, {0, 0, target.width, target.height}),
                {dx, dy, dx + source.width, dy + source.height});
}

Area SnapshotArea(Picture display, const SnapshotCopy& s, Picture master) {
  return Written(display, s.x, s.y, s.width, s.height, master, 0, 0);
}

Area BlockArea(Picture display, const BlockCopy& b) {
  return Written(display, b.x, b.y, b.width, b.height, display, b.srcX, b.srcY);
}

// The pixels of Display the block copy reads.
Area BlockSource(Picture display, const BlockCopy& b) {
  const Area to = BlockArea(display, b);
  const int dx = b.x - b.srcX, dy = b.y - b.srcY;
  return {to.left - dx, to.top - dy, to.right - dx, to.bottom - dy};
}

// The snapshot's copy within part (a part of its area).
void CopySnapshotPart(Picture display, const SnapshotCopy& s, Picture master, const Area& part) {
  if (part.Empty()) return;
  CopyPixels(display, part.left, part.top, part.right - part.left, part.bottom - part.top, master,
             part.left - s.x, part.top - s.y);
}

}  // namespace

void SweepCopies::CopySnapshot(const SnapshotCopy& copy) {
  if (deferred_ && !Holds(SnapshotArea(display_, copy, master_),
                          SnapshotArea(display_, deferred_->snapshot, master_))) {
    MakeWhole();
  }
  deferred_ = Deferred{copy, std::nullopt};
}

void SweepCopies::CopyBlock(const BlockCopy& copy) {
  if (deferred_ && deferred_->blockOver) MakeWhole();  // a block over a block over it
  if (deferred_) {
    const SnapshotCopy& s = deferred_->snapshot;
    CopySnapshotPart(display_, s, master_,
                     Common(SnapshotArea(display_, s, master_), BlockSource(display_, copy)));
    deferred_->blockOver = copy;
  }
  CopyPixels(display_, copy.x, copy.y, copy.width, copy.height, display_, copy.srcX, copy.srcY);
}

void SweepCopies::ShowClean() {
  Forget();
  CopyAll(display_, master_);
}

void SweepCopies::MakeWhole() {
  if (!deferred_) return;
  const SnapshotCopy s = deferred_->snapshot;
  const Area whole = SnapshotArea(display_, s, master_);
  Area over;  // what the block copied over it, which stays
  if (const auto& b = deferred_->blockOver) over = Common(whole, BlockArea(display_, *b));
  deferred_.reset();
  if (over.Empty()) {
    CopySnapshotPart(display_, s, master_, whole);
    return;
  }
  // Around it: the rows above and below, and beside it in its rows.
  CopySnapshotPart(display_, s, master_, {whole.left, whole.top, whole.right, over.top});
  CopySnapshotPart(display_, s, master_, {whole.left, over.bottom, whole.right, whole.bottom});
  CopySnapshotPart(display_, s, master_, {whole.left, over.top, over.left, over.bottom});
  CopySnapshotPart(display_, s, master_, {over.right, over.top, whole.right, over.bottom});
}

}  // namespace orvane::storm
