#include <gtest/gtest.h>

#include <cstdint>
#include <variant>
#include <vector>

#include "storm/memory/sweep_copies.h"

namespace orvane::storm {
namespace {

constexpr int kWidth = 16, kHeight = 12;

using Copy = std::variant<SnapshotCopy, BlockCopy>;

struct Case {
  const char* name;
  std::vector<Copy> copies;
};

// Runs of copies beyond a sweep's own, each ending where the frame would: a snapshot that does
// not cover the one before, blocks one after the other over one snapshot, copies clipped at
// the edges, blocks that read and write both inside and outside the snapshot.
const Case kCases[] = {
    {"a block reading the snapshot, writing beside it",
     {SnapshotCopy{8, 0, 8, 12}, BlockCopy{2, 3, 6, 5, 7, 4}}},
    {"a block writing into the snapshot from beside it",
     {SnapshotCopy{8, 0, 8, 12}, BlockCopy{6, 3, 6, 5, 2, 4}}},
    {"a snapshot that does not cover the one before",
     {SnapshotCopy{0, 0, 6, 12}, BlockCopy{4, 2, 4, 4, 2, 1}, SnapshotCopy{10, 0, 6, 12},
      BlockCopy{8, 5, 5, 4, 11, 6}}},
    {"a snapshot covering the one before",
     {SnapshotCopy{10, 0, 6, 12}, BlockCopy{9, 2, 4, 4, 11, 1}, SnapshotCopy{5, 0, 11, 12},
      BlockCopy{4, 5, 5, 4, 6, 6}}},
    {"two blocks over one snapshot, the second reading what the first wrote",
     {SnapshotCopy{4, 0, 12, 12}, BlockCopy{1, 1, 6, 5, 6, 3}, BlockCopy{8, 6, 5, 5, 2, 2}}},
    {"a snapshot from the left, clipped, under a block from above Display",
     {SnapshotCopy{-5, 0, 16, 12}, BlockCopy{3, 0, 5, 6, 2, -3}}},
    {"a block wholly inside the snapshot, over itself",
     {SnapshotCopy{0, 0, 16, 12}, BlockCopy{4, 4, 6, 6, 5, 3}}},
    {"a block outside the snapshot", {SnapshotCopy{12, 0, 4, 12}, BlockCopy{1, 1, 5, 5, 2, 3}}},
};

std::vector<std::uint32_t> Numbered(std::uint32_t tag) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = tag + static_cast<std::uint32_t>(i);
  return pixels;
}

Picture Of(std::vector<std::uint32_t>& pixels) {
  return Picture{pixels.data(), kWidth, kHeight};
}

// After MakeWhole, Display is what the copies made whole, one after the other, leave.
TEST(SweepCopies, MakeWholeLeavesWhatEveryCopyInTurnLeaves) {
  for (const Case& c : kCases) {
    std::vector<std::uint32_t> master = Numbered(0x10000), display = Numbered(0x20000);
    std::vector<std::uint32_t> expected = display;
    SweepCopies copies(Of(display), Of(master));
    for (const Copy& copy : c.copies) {
      if (const auto* s = std::get_if<SnapshotCopy>(&copy)) {
        copies.CopySnapshot(*s);
        CopyPixels(Of(expected), s->x, s->y, s->width, s->height, Of(master), 0, 0);
      } else {
        const auto& b = std::get<BlockCopy>(copy);
        copies.CopyBlock(b);
        CopyPixels(Of(expected), b.x, b.y, b.width, b.height, Of(expected), b.srcX, b.srcY);
      }
    }
    copies.MakeWhole();
    EXPECT_EQ(display, expected) << c.name;
  }
}

// Forgotten before Display is made clean: nothing deferred lands on it afterwards.
TEST(SweepCopies, AForgottenSnapshotIsNotMadeWhole) {
  std::vector<std::uint32_t> master = Numbered(0x10000), display = Numbered(0x20000);
  const std::vector<std::uint32_t> before = display;
  SweepCopies copies(Of(display), Of(master));
  copies.CopySnapshot({0, 0, kWidth, kHeight});
  copies.Forget();
  copies.MakeWhole();
  EXPECT_EQ(display, before);
}

}  // namespace
}  // namespace orvane::storm
