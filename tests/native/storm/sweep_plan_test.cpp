// A sweep's copies made only where they show: at every frame's end Display holds what the
// pass's copies made one after the other leave, over whole sweeps of storms seeded both ways
// (the wind either way: the snapshot's place at either edge), in frames of one pass or several.
// The copies are made here on pictures in memory as X's CopyArea makes them: only what lies on
// both drawables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "core/random.h"
#include "storm/block_copy.h"
#include "storm/pass.h"
#include "storm/storm.h"
#include "storm/sweep_plan.h"

namespace orvane::storm {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture Filled(int width, int height, std::uint32_t seed) {
  Picture p{width, height, {}};
  for (int i = 0; i < width * height; ++i) p.pixels.push_back(seed * 2654435761u + i * 40503u);
  return p;
}

// width x height of source from (srcX, srcY) onto target at (x, y), what lies on both, as if
// through a copy of the source (a picture copied onto itself reads it as it was).
void CopyArea(Picture& target, const Picture& source, int srcX, int srcY, int x, int y, int width,
              int height) {
  const Picture copy = &target == &source ? source : Picture{};
  const Picture& from = &target == &source ? copy : source;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int tx = x + column, ty = y + row, sx = srcX + column, sy = srcY + row;
      if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
      if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) continue;
      target.at(tx, ty) = from.pixels[static_cast<std::size_t>(sy) * from.width + sx];
    }
  }
}

// What a pass hands its front end, in order, and whether its frame ended with it.
struct Drawn {
  PassDrawing drawing;  // its block cut to its source, as the pass hands it over
  bool frameEnded = false;
};

TimeOfDay seedTime;
TimeOfDay SeedTime() {
  return seedTime;
}

// The passes of a storm on width x height from its first sweep's start to a few passes into
// the scatter after it, frames of passesPerFrame sweep passes (the pass that ends a sweep ends
// its frame).
std::vector<Drawn> FirstSweep(int width, int height, int passesPerFrame, Wind& direction) {
  ScopedClock clock(&SeedTime);
  LcgRandom generator;
  ScopedRandom useGenerator(generator);
  Storm s;
  s.ScreenW = static_cast<Integer>(width);
  s.ScreenH = static_cast<Integer>(height);
  StartStorm(s);
  direction = s.Direction;
  std::vector<Drawn> passes;
  bool swept = false;
  int inFrame = 0, afterSweep = 0;
  while (afterSweep < 5) {
    const bool sweeping = s.ScatterPhase == False;
    PassDrawing d = StormPass(s);
    if (d.block) d.block = SourceWithin(*d.block, s.ScreenW, s.ScreenH);
    CountPass(s);
    if (sweeping) {
      swept = true;
    } else if (!swept) {
      continue;  // the scatter before: what it leaves is given
    } else {
      ++afterSweep;
    }
    const bool ends = d.sweepEnded || !sweeping || ++inFrame == passesPerFrame;
    if (ends) inFrame = 0;
    passes.push_back({d, ends});
  }
  return passes;
}

// Display at each frame's end, the copies made one after the other.
std::vector<Picture> EveryCopy(const std::vector<Drawn>& passes, Picture display,
                               const Picture& master) {
  std::vector<Picture> frames;
  for (const Drawn& p : passes) {
    if (const auto& s = p.drawing.snapshot) {
      CopyArea(display, master, 0, 0, s->x, s->y, s->width, s->height);
    }
    if (const auto& b = p.drawing.block) {
      CopyArea(display, display, b->srcX, b->srcY, b->x, b->y, b->width, b->height);
    }
    if (p.drawing.sweepEnded) display = master;
    if (p.frameEnded) frames.push_back(display);
  }
  return frames;
}

// The same through SweepPlan; counts the pixels copied from Master.
std::vector<Picture> SweepCopied(const std::vector<Drawn>& passes, Picture display,
                                 const Picture& master, long& fromMaster) {
  SweepPlan sweep(display.width, display.height);
  auto apply = [&](const MasterCopies& copies) {
    for (const MasterCopy& c : copies) {
      CopyArea(display, master, c.srcX, c.srcY, c.x, c.y, c.width, c.height);
      fromMaster += static_cast<long>(c.width) * c.height;
    }
  };
  std::vector<Picture> frames;
  for (const Drawn& p : passes) {
    if (const auto& s = p.drawing.snapshot; s && s->width > 0 && s->height > 0) {
      apply(sweep.Snapshot(*s));
    }
    if (const auto& b = p.drawing.block) {
      apply(sweep.BeforeBlock(*b));
      CopyArea(display, display, b->srcX, b->srcY, b->x, b->y, b->width, b->height);
    }
    if (p.drawing.sweepEnded) {
      sweep.Forget();
      display = master;
    }
    if (p.frameEnded) {
      apply(sweep.MakeWhole());
      frames.push_back(display);
    }
  }
  return frames;
}

long Differing(const Picture& a, const Picture& b) {
  long count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

// The pixels of Display that a snapshot copy writes.
long Shown(const SnapshotCopy& s, int width, int height) {
  const int across = std::min<int>(s.x + s.width, width) - std::max<int>(s.x, 0);
  return static_cast<long>(std::max(0, across)) * std::min<int>(s.height, height);
}

TEST(SweepPlan, EveryFrameEndsAsTheCopiesOneAfterTheOtherLeaveIt) {
  // Not multiples of 5 wide: the sweep's last step is a short one; 130 high: blocks reach past
  // both edges. On the narrow one a block is as large as the snapshot, on the wide one a small
  // part of it.
  for (const int width : {203, 1003}) {
    constexpr int kHeight = 130;
    const Picture master = Filled(width, kHeight, 1);
    const Picture before = Filled(width, kHeight, 2);  // what the scatter left
    std::set<Wind> directions;
    for (int hour = 0; hour < 24 && directions.size() < 2; ++hour) {
      seedTime = TimeOfDay{hour, 17, 29, 310};
      for (const int passesPerFrame : {1, 3, 8, 41}) {
        Wind direction{};
        const std::vector<Drawn> passes = FirstSweep(width, kHeight, passesPerFrame, direction);
        directions.insert(direction);
        SCOPED_TRACE(testing::Message() << width << " wide, wind " << static_cast<int>(direction)
                                        << ", " << passesPerFrame << " sweep passes a frame");
        const std::vector<Picture> expected = EveryCopy(passes, before, master);
        long fromMaster = 0;
        const std::vector<Picture> made = SweepCopied(passes, before, master, fromMaster);
        ASSERT_EQ(made.size(), expected.size());
        for (std::size_t frame = 0; frame < made.size(); ++frame) {
          ASSERT_EQ(Differing(made[frame], expected[frame]), 0) << "frame " << frame;
        }
        // From Master: at most each frame's last snapshot and what each block reads, where a
        // copy of every snapshot would be several snapshots a frame.
        long everyPass = 0, atMost = 0, lastShown = 0;
        for (const Drawn& p : passes) {
          if (const auto& s = p.drawing.snapshot) {
            lastShown = Shown(*s, width, kHeight);
            everyPass += lastShown;
          }
          if (const auto& b = p.drawing.block) atMost += static_cast<long>(b->width) * b->height;
          if (p.frameEnded) {
            atMost += lastShown;
            lastShown = 0;
          }
        }
        EXPECT_LE(fromMaster, atMost);
        if (width > 1000 && passesPerFrame >= 8) {
          EXPECT_LT(fromMaster * 2, everyPass);
        }
      }
    }
    EXPECT_EQ(directions.size(), 2u) << "the wind blew one way only";
  }
}

// Any run of copies, not only the storm's: snapshots anywhere, partly off Display or not,
// covering the one before or not, blocks one after another with no snapshot between, frames
// of any length.
TEST(SweepPlan, AnyRunOfCopiesEndsItsFramesAsMadeOneAfterTheOther) {
  constexpr int kWidth = 61, kHeight = 37;
  const Picture master = Filled(kWidth, kHeight, 3);
  std::mt19937 random(20270105);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int run = 0; run < 300; ++run) {
    std::vector<Drawn> passes;
    for (int pass = 0, count = between(1, 30); pass < count; ++pass) {
      Drawn d;
      if (between(0, 3) != 0) {
        d.drawing.snapshot = SnapshotCopy{static_cast<Integer>(between(-kWidth, kWidth)),
                                          static_cast<Integer>(between(-5, 5)),
                                          static_cast<Integer>(between(1, kWidth)),
                                          static_cast<Integer>(between(1, kHeight + 5))};
      }
      if (between(0, 3) != 0) {
        const BlockCopy b{static_cast<Integer>(between(-20, kWidth)),
                          static_cast<Integer>(between(-20, kHeight)),
                          static_cast<Integer>(between(1, 40)),
                          static_cast<Integer>(between(1, 40)),
                          static_cast<Integer>(between(-20, kWidth)),
                          static_cast<Integer>(between(-20, kHeight))};
        d.drawing.block = SourceWithin(b, kWidth, kHeight);
      }
      d.drawing.sweepEnded = between(0, 20) == 0;
      d.frameEnded = d.drawing.sweepEnded || between(0, 4) == 0 || pass + 1 == count;
      passes.push_back(d);
    }
    const Picture before = Filled(kWidth, kHeight, static_cast<std::uint32_t>(run + 10));
    const std::vector<Picture> expected = EveryCopy(passes, before, master);
    long fromMaster = 0;
    const std::vector<Picture> made = SweepCopied(passes, before, master, fromMaster);
    ASSERT_EQ(made.size(), expected.size());
    for (std::size_t frame = 0; frame < made.size(); ++frame) {
      ASSERT_EQ(Differing(made[frame], expected[frame]), 0) << "run " << run << ", frame " << frame;
    }
  }
}

}  // namespace
}  // namespace orvane::storm
