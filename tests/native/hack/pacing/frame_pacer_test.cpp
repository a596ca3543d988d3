#include <gtest/gtest.h>

#include "hack/pacing/frame_pacer.h"

namespace orvane::hack {
namespace {

using storm::BlockCopy;
using storm::PassDrawing;
using storm::SnapshotCopy;

PassDrawing Scatter() {
  PassDrawing d;
  d.block = BlockCopy{100, 100, 128, 128, 98, 100};
  return d;
}

PassDrawing Sweep(bool ended = false) {
  PassDrawing d = Scatter();
  d.snapshot = SnapshotCopy{500, 0, 524, 768};
  d.sweepEnded = ended;
  return d;
}

// The passes until a frame ends, and how it ends.
std::pair<int, FrameEnd> NextFrame(FramePacer& pacer, const PassDrawing& pass) {
  for (int passes = 1; passes <= 100000; ++passes) {
    if (const FrameEnd end = pacer.AfterPass(pass); end != FrameEnd::None) return {passes, end};
  }
  return {0, FrameEnd::None};
}

TEST(FramePacer, WithADelayEachFrameIsOnTheScreenBeforeThePause) {
  FramePacer pacer(10000, 96, 1024);
  EXPECT_EQ(pacer.delayMicros(), 10000);
  EXPECT_EQ(NextFrame(pacer, Scatter()), std::pair(96, FrameEnd::Completed));
  EXPECT_EQ(NextFrame(pacer, Sweep()), std::pair(2, FrameEnd::Completed));
  EXPECT_EQ(pacer.AfterPass(Sweep(true)), FrameEnd::Completed);
}

TEST(FramePacer, WithoutADelayScatterFramesAreHandedOverAndSweepFramesWaitedFor) {
  FramePacer pacer(0, 1000, 1024);
  EXPECT_EQ(NextFrame(pacer, Scatter()), std::pair(1000, FrameEnd::Handover));
  EXPECT_EQ(NextFrame(pacer, Sweep()), std::pair(21, FrameEnd::Completed));
  // A frame that began in the scatter phase and ended in the sweep is one of the sweep.
  for (int pass = 0; pass < 500; ++pass) ASSERT_EQ(pacer.AfterPass(Scatter()), FrameEnd::None);
  EXPECT_EQ(NextFrame(pacer, Sweep()), std::pair(11, FrameEnd::Completed));
  // The clean picture before the pause, then scatter frames handed over again.
  EXPECT_EQ(pacer.AfterPass(Sweep(true)), FrameEnd::Completed);
  EXPECT_EQ(NextFrame(pacer, Scatter()), std::pair(1000, FrameEnd::Handover));
}

TEST(FramePacer, AWiderWindowTakesMoreSweepPassesAFrame) {
  FramePacer pacer(10000, 96, 1024);
  for (int pass = 0; pass < 50; ++pass) pacer.AfterPass(Scatter());
  pacer.Resize(3840);
  EXPECT_EQ(pacer.batch(), (storm::FrameBatch{96, 8}));
  EXPECT_EQ(NextFrame(pacer, Scatter()), std::pair(96, FrameEnd::Completed)) << "afresh";
  EXPECT_EQ(NextFrame(pacer, Sweep()), std::pair(8, FrameEnd::Completed));
}

// Resized in the middle of a sweep, the window's frames start afresh: the sweep's copies before
// the resize neither count towards the next frame nor make it one to wait for.
TEST(FramePacer, AResizeMidSweepForgetsTheSweep) {
  FramePacer pacer(0, 1000, 1024);
  for (int pass = 0; pass < 5; ++pass) ASSERT_EQ(pacer.AfterPass(Sweep()), FrameEnd::None);
  pacer.Resize(800);
  EXPECT_EQ(NextFrame(pacer, Scatter()), std::pair(1000, FrameEnd::Handover));
}

}  // namespace
}  // namespace orvane::hack
