#include <gtest/gtest.h>

#include "linux/pacing/frame_pacer.h"

namespace orvane::hack {
namespace {

using saver::PassDrawing;
using saver::SnapshotCopy;

PassDrawing Block(Integer x, Integer y) {
  PassDrawing d;
  d.block = BlockCopy{x, y, 128, 128, x, y};
  return d;
}

TEST(VisiblePixels, OnlyWhatLandsInsideTheWindowCounts) {
  struct Case {
    Integer x, y, w, h;
    long pixels;
  };
  const Case cases[] = {
      {0, 0, 128, 128, 16384},         // inside
      {896, 640, 128, 128, 16384},     // touching the far corner
      {-7, 0, 128, 128, 121 * 128},    // past the left edge
      {0, -128, 128, 128, 0},          // wholly above, as late in a sweep
      {1000, 700, 128, 128, 24 * 68},  // past the right and bottom edges
      {1024, 0, 128, 128, 0},
      {-1024, 0, 1024, 768, 0},  // the first snapshot copy of a sweep from the left
      {-4, 0, 1024, 768, 1020 * 768},
      {1024, 0, 0, 768, 0},  // the first of a sweep from the right
      {4, 0, 1020, 768, 1020 * 768},
      {10, 10, 0, 128, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisiblePixels(c.x, c.y, c.w, c.h, 1024, 768), c.pixels) << c.x << "," << c.y;
  }
}

TEST(FramePacer, WithoutADelayAFrameIs256BlocksOfCopying) {
  FramePacer pacer(0);
  for (int frame = 0; frame < 3; ++frame) {
    for (int pass = 1; pass < 256; ++pass) {
      ASSERT_EQ(pacer.AfterPass(Block(100, 100), 1024, 768), FrameEnd::None) << pass;
    }
    EXPECT_EQ(pacer.AfterPass(Block(100, 100), 1024, 768), FrameEnd::Handover) << frame;
  }
}

TEST(FramePacer, CopiesCountByWhatReachesTheScreen) {
  FramePacer pacer(0);
  // Half of every block is off the screen: twice as many passes make a frame.
  for (int pass = 1; pass < 512; ++pass) {
    ASSERT_EQ(pacer.AfterPass(Block(-64, 0), 1024, 768), FrameEnd::None) << pass;
  }
  EXPECT_EQ(pacer.AfterPass(Block(-64, 0), 1024, 768), FrameEnd::Handover);

  // A sweep pass copies the snapshot too: a screen and a block each, 6 passes a frame, which is
  // waited for.
  PassDrawing sweep = Block(100, 100);
  sweep.snapshot = SnapshotCopy{0, 0, 1024, 768};
  for (int pass = 1; pass < 6; ++pass) {
    ASSERT_EQ(pacer.AfterPass(sweep, 1024, 768), FrameEnd::None) << pass;
  }
  EXPECT_EQ(pacer.AfterPass(sweep, 1024, 768), FrameEnd::Completed);
  // The first pass of a sweep shows nothing of the snapshot, but the frame is still one of the
  // sweep.
  PassDrawing first = Block(100, 100);
  first.snapshot = SnapshotCopy{1024, 0, 0, 768};
  pacer.AfterPass(first, 1024, 768);
  for (int pass = 2; pass < 256; ++pass) {
    ASSERT_EQ(pacer.AfterPass(Block(100, 100), 1024, 768), FrameEnd::None) << pass;
  }
  EXPECT_EQ(pacer.AfterPass(Block(100, 100), 1024, 768), FrameEnd::Completed);
  // And the scatter frames after it are handed over again.
  for (int pass = 1; pass < 256; ++pass) pacer.AfterPass(Block(100, 100), 1024, 768);
  EXPECT_EQ(pacer.AfterPass(Block(100, 100), 1024, 768), FrameEnd::Handover);
}

TEST(FramePacer, TheEndOfASweepIsOnTheScreenBeforeThePauseAndStartsAFreshFrame) {
  FramePacer pacer(0);
  for (int pass = 0; pass < 200; ++pass) pacer.AfterPass(Block(0, 0), 1024, 768);
  PassDrawing last;
  last.snapshot = SnapshotCopy{4, 0, 1020, 768};
  last.block = BlockCopy{10, 10, 128, 128, 12, 10};
  last.sweepEnded = true;
  EXPECT_EQ(pacer.AfterPass(last, 1024, 768), FrameEnd::Completed);
  for (int pass = 1; pass < 256; ++pass) {
    ASSERT_EQ(pacer.AfterPass(Block(0, 0), 1024, 768), FrameEnd::None) << pass;
  }
  EXPECT_EQ(pacer.AfterPass(Block(0, 0), 1024, 768), FrameEnd::Handover);
}

TEST(FramePacer, WithADelayEveryPassIsAFrameOnTheScreenBeforeThePause) {
  FramePacer pacer(10000);
  EXPECT_EQ(pacer.delayMicros(), 10000);
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(pacer.AfterPass(Block(0, 0), 1024, 768), FrameEnd::Completed);
  }
  EXPECT_EQ(pacer.AfterPass(PassDrawing{}, 1024, 768), FrameEnd::Completed);
}

}  // namespace
}  // namespace orvane::hack
