// The one pass that every front end runs (storm/pass.h): what it hands the front end's surface
// and host, in which order, and the pause after a frame; what the two concepts ask of them
// (storm/front_end.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/steps.h"
#include "scripted_random.h"
#include "storm/pass.h"

namespace orvane::storm {
namespace {

// Writes down every call; its frames end and its delay are as a case sets them, and a case may
// act at any call (stop the storm, fail the step).
class Recording {
 public:
  explicit Recording(Storm& storm) : storm_(storm) {}

  bool endsFrames = true;
  long delay = 0;
  std::function<void(const std::string&)> at = [](const std::string&) {};
  std::vector<std::string> calls;

  void CopySnapshot(const SnapshotCopy& c) {
    Call("snapshot " + std::to_string(c.x) + " " + std::to_string(c.width));
  }
  void CopyBlock(const BlockCopy& c) {
    Call("block " + std::to_string(c.srcX) + "," + std::to_string(c.srcY) + " to " +
         std::to_string(c.x) + "," + std::to_string(c.y));
  }
  void ShowClean() { Call("clean"); }
  bool EndFrame(const PassDrawing&) {
    Call("frame");
    return endsFrames;
  }
  long FrameDelayMicros() const { return delay; }
  void Pause(long micros) { Call("pause " + std::to_string(micros)); }
  // With the count so far: the events come before the pass is counted.
  void ReadEvents() { Call("events at " + std::to_string(storm_.PassCount)); }

 private:
  void Call(const std::string& call) {
    calls.push_back(call);
    at(call);
  }
  Storm& storm_;
};

// A storm on a 1024 x 768 screen; every number 0.5 (the wind to the left).
class Pass : public ::testing::Test {
 protected:
  void SetUp() {
    storm.ScreenW = 1024;
    storm.ScreenH = 768;
    StartStorm(storm);
    storm.PassCount = 7;
  }
  // The sweep's pass at SweepX: 5 more to the snapshot's place each pass.
  void Sweeping(Integer sweepX) {
    storm.ScatterPhase = False;
    storm.SweepX = sweepX;
  }

  ScriptedRandom script{0.5f};
  ScopedRandom use{script};
  Storm storm;
  Recording front{storm};
};

// 0.5 everywhere: the block from (448, 320) drifts by -6 x 0.5 - 1 = -4 and 2 x 0.5 - 1 = 0.
TEST_F(Pass, AScatterPassCopiesItsBlockThenEndsItsFrameAndReadsTheEventsBeforeItIsCounted) {
  DrawPass(storm, front);
  EXPECT_EQ(front.calls,
            (std::vector<std::string>{"block 448,320 to 444,320", "frame", "events at 7"}));
  EXPECT_EQ(storm.PassCount, 8);
  EXPECT_EQ(script.draws(), 1 + 4);  // the direction's, then the pass's four
}

TEST_F(Pass, AFrameThatGoesOnHasNeitherPauseNorEvents) {
  front.endsFrames = false;
  front.delay = 10'000;
  DrawPass(storm, front);
  EXPECT_EQ(front.calls, (std::vector<std::string>{"block 448,320 to 444,320", "frame"}));
  EXPECT_EQ(storm.PassCount, 8);
}

// With the wind to the left the snapshot is drawn SweepX pixels left of its place, whole.
TEST_F(Pass, ASweepPassCopiesTheSnapshotFirstAndTheFramesDelayFollows) {
  front.delay = 10'000;
  Sweeping(500);
  DrawPass(storm, front);
  EXPECT_EQ(front.calls, (std::vector<std::string>{"snapshot -500 1024", "block 448,186 to 444,186",
                                                   "frame", "pause 10000", "events at 7"}));
}

// The last pass of a sweep: the clean picture is shown for 100 ms, in place of the frame's
// delay, whatever that is. Its block reaches 62 rows above the picture: the front end is given
// only the part from row 0 on, put 62 rows lower as well.
TEST_F(Pass, TheEndOfASweepShowsTheCleanPictureFor100MillisecondsInPlaceOfTheDelay) {
  for (const long delay : {0L, 10'000L, 250'000L}) {
    SCOPED_TRACE(delay);
    SetUp();
    front.calls.clear();
    front.delay = delay;
    Sweeping(4);
    DrawPass(storm, front);
    EXPECT_EQ(front.calls,
              (std::vector<std::string>{"snapshot -4 1024", "block 448,0 to 444,0", "clean",
                                        "frame", "pause 100000", "events at 0"}));
    EXPECT_EQ(storm.ScatterPhase, True);
    EXPECT_EQ(storm.PassCount, 1);  // the pass that ends a sweep counts in the next phase
  }
}

TEST_F(Pass, WithoutADelayAFrameIsFollowedByItsEventsAtOnce) {
  Sweeping(500);
  DrawPass(storm, front);
  EXPECT_EQ(front.calls, (std::vector<std::string>{"snapshot -500 1024", "block 448,186 to 444,186",
                                                   "frame", "events at 7"}));
}

TEST_F(Pass, AStormStoppedWhileItsFrameIsShownPausesNoMoreAndReadsNoEventsButIsCounted) {
  Sweeping(4);
  front.at = [&](const std::string& call) {
    if (call == "frame") storm.Running = False;
  };
  DrawPass(storm, front);
  EXPECT_EQ(front.calls, (std::vector<std::string>{"snapshot -4 1024", "block 448,0 to 444,0",
                                                   "clean", "frame"}));
  EXPECT_EQ(storm.PassCount, 1);
}

TEST_F(Pass, AStormStoppedDuringThePauseReadsNoEvents) {
  front.delay = 10'000;
  front.at = [&](const std::string& call) {
    if (call.starts_with("pause")) storm.Running = False;
  };
  DrawPass(storm, front);
  EXPECT_EQ(front.calls,
            (std::vector<std::string>{"block 448,320 to 444,320", "frame", "pause 10000"}));
}

// Each of the front end's steps fails on its own: the rest of the pass still runs.
TEST_F(Pass, AFailingStepIsSkippedAndThePassGoesOn) {
  Sweeping(4);
  front.delay = 10'000;
  for (const std::string failing :
       {"snapshot -4 1024", "block 448,0 to 444,0", "clean", "pause 100000"}) {
    SCOPED_TRACE(failing);
    Sweeping(4);
    front.calls.clear();
    front.at = [&](const std::string& call) {
      if (call == failing) throw StepFailed{};
    };
    DrawPass(storm, front);
    EXPECT_EQ(front.calls,
              (std::vector<std::string>{"snapshot -4 1024", "block 448,0 to 444,0", "clean",
                                        "frame", "pause 100000", "events at 0"}));
  }
  // A frame's end that fails counts as an end: the pause and the events follow.
  SetUp();
  front.calls.clear();
  front.at = [&](const std::string& call) {
    if (call == "frame") throw StepFailed{};
  };
  DrawPass(storm, front);
  EXPECT_EQ(front.calls, (std::vector<std::string>{"block 448,320 to 444,320", "frame",
                                                   "pause 10000", "events at 7"}));
}

// A surface and a host apart: the copies go to the one, the frame, the pause and the events
// to the other, in the same order.
TEST_F(Pass, ASurfaceAndAHostApartEachGetTheirOwnCalls) {
  Recording host{storm};
  host.delay = 10'000;
  Sweeping(4);
  DrawPass(storm, front, host);
  EXPECT_EQ(front.calls,
            (std::vector<std::string>{"snapshot -4 1024", "block 448,0 to 444,0", "clean"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"frame", "pause 100000", "events at 0"}));
  EXPECT_EQ(storm.PassCount, 1);
}

// What the two concepts ask of a front end, member by member.
struct SurfaceOnly {
  void CopySnapshot(const SnapshotCopy&) {}
  void CopyBlock(const BlockCopy&) {}
  void ShowClean() {}
};
struct HostOnly {
  bool EndFrame(const PassDrawing&) { return true; }
  long FrameDelayMicros() const { return 0; }
  void Pause(long) {}
  void ReadEvents() {}
};
struct NoShowClean {
  void CopySnapshot(const SnapshotCopy&) {}
  void CopyBlock(const BlockCopy&) {}
};
struct FrameEndWithoutAnswer : HostOnly {
  void EndFrame(const PassDrawing&) {}
};
struct DelayThatChanges : HostOnly {
  long FrameDelayMicros() { return 0; }  // not on a host as it is shown
};
struct NoReadEvents {
  bool EndFrame(const PassDrawing&) { return true; }
  long FrameDelayMicros() const { return 0; }
  void Pause(long) {}
};
// Private members: through PassAccess, and only for a front end that lets it in.
class PrivateFrontEnd {
  friend struct storm::PassAccess;  // named in full: in here it would name a class of its own
  void CopySnapshot(const SnapshotCopy&) {}
  void CopyBlock(const BlockCopy&) {}
  void ShowClean() {}
  bool EndFrame(const PassDrawing&) { return true; }
  long FrameDelayMicros() const { return 0; }
  void Pause(long) {}
  void ReadEvents() {}
};
class ClosedFrontEnd {
  void CopySnapshot(const SnapshotCopy&) {}
  void CopyBlock(const BlockCopy&) {}
  void ShowClean() {}
  bool EndFrame(const PassDrawing&) { return true; }
  long FrameDelayMicros() const { return 0; }
  void Pause(long) {}
  void ReadEvents() {}
};

static_assert(PassSurface<Recording> && PassHost<Recording>);
static_assert(PassSurface<SurfaceOnly> && !PassHost<SurfaceOnly>);
static_assert(PassHost<HostOnly> && !PassSurface<HostOnly>);
static_assert(!PassSurface<NoShowClean>);
static_assert(!PassHost<FrameEndWithoutAnswer>);
static_assert(!PassHost<DelayThatChanges>);
static_assert(!PassHost<NoReadEvents>);
static_assert(PassSurface<PrivateFrontEnd> && PassHost<PrivateFrontEnd>);
static_assert(!PassSurface<ClosedFrontEnd> && !PassHost<ClosedFrontEnd>);

TEST(PauseAfterFrame, TheSweepsEndTakes100MillisecondsInPlaceOfTheDelay) {
  struct Case {
    bool sweepEnded;
    long delay, pause;
  };
  for (const Case c : {Case{false, 0, 0}, Case{false, 10'000, 10'000}, Case{true, 0, 100'000},
                       Case{true, 10'000, 100'000}, Case{true, 500'000, 100'000}}) {
    PassDrawing drawing;
    drawing.sweepEnded = c.sweepEnded;
    EXPECT_EQ(PauseAfterFrameMicros(drawing, c.delay), c.pause) << c.sweepEnded << " " << c.delay;
  }
}

}  // namespace
}  // namespace orvane::storm
