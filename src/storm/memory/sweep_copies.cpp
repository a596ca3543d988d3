#include "storm/memory/sweep_copies.h"

namespace orvane::storm {

void SweepCopies::CopyFromMaster(const MasterCopies& copies) {
  for (const MasterCopy& c : copies) {
    CopyPixels(display_, c.x, c.y, c.width, c.height, master_, c.srcX, c.srcY);
  }
}

void SweepCopies::CopySnapshot(const SnapshotCopy& copy) {
  CopyFromMaster(plan_.Snapshot(copy));
}

void SweepCopies::CopyBlock(const BlockCopy& copy) {
  CopyFromMaster(plan_.BeforeBlock(copy));
  CopyPixels(display_, copy.x, copy.y, copy.width, copy.height, display_, copy.srcX, copy.srcY);
}

void SweepCopies::ShowClean() {
  Forget();
  CopyAll(display_, master_);
}

void SweepCopies::MakeWhole() {
  CopyFromMaster(plan_.MakeWhole());
}

}  // namespace orvane::storm
