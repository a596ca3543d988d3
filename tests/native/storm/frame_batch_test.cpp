// The storm in frames (src/storm/frame_batch.h), run over the real storm's passes, and the
// passes of its phases that the frames follow.
#include <gtest/gtest.h>

#include "core/random.h"
#include "storm/frame_batch.h"

namespace orvane::storm {
namespace {

TEST(FrameBatch, TheSweepTakesAThirdOfTheScatterPhasesFramesOnAnyScreen) {
  struct Case {
    int passesPerFrame;
    Integer screenW;
    FrameBatch batch;
  };
  const Case cases[] = {
      // 313 scatter frames; 205 sweep passes in 103 frames of 2 (at most 105 wanted).
      {96, 1024, {96, 2}},      {96, 3840, {96, 8}},  // 769 passes in 97 frames
      {96, 644, {96, 2}},                             // 129 passes in 65 frames
      {96, 0, {96, 1}},                               // the one pass of a sweep over nothing
      {1, 1024, {1, 1}},                              // every pass a frame of its own
      {1000, 1024, {1000, 21}},                       // 30 scatter frames, 205 passes in 10 frames
      {0, 1024, {1, 1}},                              // held to 1 ...
      {5000, 1024, {1000, 21}},                       // ... and to the largest batch
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BatchFor(c.passesPerFrame, c.screenW), c.batch)
        << c.passesPerFrame << " at " << c.screenW;
  }
}

// The passes of a sweep and of a cycle that the batches and the benchmarks take from the
// screen's width, against the real storm's second cycle.
TEST(StormPasses, ASweepAndACycleAsTheStormRunsThem) {
  struct Case {
    Integer screenW;
    Long sweep;
  };
  for (const Case c : {Case{1024, 205}, Case{800, 161}, Case{644, 129}, Case{4, 1}, Case{0, 1}}) {
    Storm storm;
    storm.ScreenW = c.screenW;
    storm.ScreenH = 768;
    StartStorm(storm);
    Long cycle = 0, sweep = 0;
    int sweeps = 0;
    while (sweeps < 2) {
      const bool sweeping = storm.ScatterPhase == False;
      const bool ended = StormPass(storm).sweepEnded;
      CountPass(storm);
      if (sweeps == 1) {
        ++cycle;
        sweep += sweeping;
      }
      sweeps += ended;
    }
    EXPECT_EQ(sweep, c.sweep) << c.screenW;
    EXPECT_EQ(SweepPasses(c.screenW), c.sweep) << c.screenW;
    EXPECT_EQ(cycle, 30000 + c.sweep) << c.screenW;
    EXPECT_EQ(CyclePasses(c.screenW), 30000 + c.sweep) << c.screenW;
  }
}

TEST(FrameBatch, TheDefaultPaceForOtherFrameIntervals) {
  EXPECT_EQ(PassesPerFrameAtDefaultPace(kDefaultFrameDelayMicros), kDefaultPassesPerFrame);
  EXPECT_EQ(PassesPerFrameAtDefaultPace(16'667), 160);  // 60 frames a second
  EXPECT_EQ(PassesPerFrameAtDefaultPace(33'333), 320);
  EXPECT_EQ(PassesPerFrameAtDefaultPace(50), 1);
  EXPECT_EQ(PassesPerFrameAtDefaultPace(0), 1);
  EXPECT_EQ(PassesPerFrameAtDefaultPace(10'000'000), kMaxPassesPerFrame);
}

// Frames and their passes over whole cycles of the real storm at 1024 pixels.
struct Frames {
  long scatterOnly = 0, sweepOnly = 0, mixed = 0;
  long scatterPasses = 0, sweepPasses = 0;
  long endedBySweep = 0;
};

Frames CountFrames(FrameBatch batch, int cycles) {
  Storm storm;
  storm.ScreenW = 1024;
  storm.ScreenH = 768;
  StartStorm(storm);
  FrameCounter counter(batch);
  Frames frames;
  int sweeps = 0;
  long scatter = 0, sweep = 0;
  while (sweeps < cycles) {
    const PassDrawing drawing = StormPass(storm);
    (drawing.snapshot ? sweep : scatter) += 1;
    if (counter.EndsFrame(drawing)) {
      if (scatter > 0 && sweep > 0) {
        ++frames.mixed;
      } else if (sweep > 0) {
        ++frames.sweepOnly;
        EXPECT_LE(sweep, batch.sweep);
        if (!drawing.sweepEnded) {
          EXPECT_EQ(sweep, batch.sweep);
        }
      } else {
        ++frames.scatterOnly;
        EXPECT_EQ(scatter, batch.scatter);
      }
      frames.endedBySweep += drawing.sweepEnded;
      frames.scatterPasses += scatter;
      frames.sweepPasses += sweep;
      scatter = sweep = 0;
    } else {
      EXPECT_FALSE(drawing.sweepEnded) << "the clean picture is shown before the pause";
    }
    sweeps += drawing.sweepEnded;
    CountPass(storm);
  }
  EXPECT_EQ(scatter + sweep, 0) << "the last pass of a sweep ended its frame";
  return frames;
}

TEST(FrameCounter, FramesOfTheDefaultBatchOverTwoCycles) {
  const Frames f = CountFrames(BatchFor(kDefaultPassesPerFrame, 1024), 2);
  EXPECT_EQ(f.scatterPasses, 30001 + 30000);
  EXPECT_EQ(f.sweepPasses, 2 * 205);
  EXPECT_EQ(f.endedBySweep, 2);
  // 30001 passes: 312 whole frames and one shared with the sweep; then 30000 more.
  EXPECT_EQ(f.mixed, 2);
  EXPECT_EQ(f.scatterOnly, 312 + 312);
  EXPECT_EQ(f.sweepOnly, 2 * 102);  // 205 passes of 2, less the pass in the shared frame
}

TEST(FrameCounter, ABatchOfOneIsAFramePerPass) {
  const Frames f = CountFrames({1, 1}, 1);
  EXPECT_EQ(f.mixed, 0);
  EXPECT_EQ(f.scatterOnly, 30001);
  EXPECT_EQ(f.sweepOnly, 205);
}

}  // namespace
}  // namespace orvane::storm
