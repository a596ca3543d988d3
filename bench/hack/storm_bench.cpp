#include "storm_bench.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/random.h"
#include "hack/options/options.h"
#include "hack/x11/connection.h"
#include "hack/x11/storm_picture.h"
#include "hack/x11/storm_window.h"
#include "hack/x11/target_window.h"
#include "processes.h"
#include "storm/pass.h"
#include "storm_figures.h"

namespace orvane::hack::bench {
namespace {

using orvane::bench::Median;
using orvane::bench::Runs;
using orvane::bench::SpreadOf;

// --- passes per second, in this process, on one window --------------------------------------

// The production generator with a seed of the benchmark's choosing, whatever the storm asks
// for: a storm round and its bare round copy the same blocks.
class SeededRandom final : public RandomSource {
 public:
  void Use(Single seed) { seed_ = seed; }
  void Seed(Single) {
    lcg_ = LcgRandom{};  // its seeding keeps a byte of the state before
    lcg_.Seed(seed_);
  }
  Single Next() { return lcg_.Next(); }

 private:
  LcgRandom lcg_;
  Single seed_ = 0;
};

// A round's passes per second, and how far the server was behind at its end (milliseconds).
struct Round {
  double rate = 0, behind = 0;
};

// Every count is of passes the server has carried out: the clock stops after a round trip.
Round StormRate(x11::Connection& x, x11::StormWindow& storm, int passes) {
  storm.StartStorm();  // a fresh scatter phase each time
  const auto start = Clock::now();
  for (int i = 0; i < passes; ++i) storm.Pass();
  const auto end = Clock::now();
  x.Sync();
  return {passes / Seconds(start), Seconds(end) * 1000};
}

// The same passes with a front end that only writes down the blocks they copy.
class BlockRecorder {
 public:
  std::vector<storm::BlockCopy> blocks;
  void CopySnapshot(const storm::SnapshotCopy&) {}
  void CopyBlock(const storm::BlockCopy& copy) { blocks.push_back(copy); }
  void ShowClean() {}
  bool EndFrame(const storm::PassDrawing&) { return false; }
  long FrameDelayMicros() const { return 0; }
  void Pause(long) {}
  void ReadEvents() {}
};
static_assert(storm::PassSurface<BlockRecorder> && storm::PassHost<BlockRecorder>);

// The blocks that a storm round copies, worked out beforehand.
std::vector<storm::BlockCopy> StormBlocks(const x11::TargetWindow& target, int passes) {
  storm::Storm state;
  state.ScreenW = static_cast<Integer>(target.width);
  state.ScreenH = static_cast<Integer>(target.height);
  storm::StartStorm(state);
  BlockRecorder recorder;
  for (int i = 0; i < passes; ++i) storm::DrawPass(state, recorder);
  return recorder.blocks;
}

// Whole cycles: scatter, sweep, the pause, again.
double CycleRate(x11::Connection& x, x11::StormWindow& storm, int cycles) {
  storm.StartStorm();
  const auto start = Clock::now();
  const long passes = orvane::bench::RunCycles(storm.storm(), cycles, [&] { storm.Pass(); });
  x.Sync();
  return passes / Seconds(start);
}

// The same 128 x 128 copies of the window onto itself, and the event check, nothing else, on a
// connection as XCB makes it (its send buffer the kernel's default).
struct Bare {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_gcontext_t gc = xcb_generate_id(c);
  ~Bare() { xcb_disconnect(c); }
  void Sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
};

Round BareRate(Bare& bare, const x11::TargetWindow& target,
               const std::vector<storm::BlockCopy>& blocks) {
  const auto start = Clock::now();
  for (const storm::BlockCopy& b : blocks) {
    xcb_copy_area(bare.c, target.window, target.window, bare.gc, b.srcX, b.srcY, b.x, b.y, 128,
                  128);
    if (xcb_generic_event_t* event = xcb_poll_for_event(bare.c)) std::free(event);
  }
  const auto end = Clock::now();
  bare.Sync();
  return {blocks.size() / Seconds(start), Seconds(end) * 1000};
}

}  // namespace

void MeasurePasses() {
  const auto x = x11::Connection::Open();
  if (!x) {
    std::printf("no X display\n");
    return;
  }
  std::string error;
  const auto target = x11::OpenTarget(*x, Options{}, error);
  const x11::StormPicture picture = x11::TakePicture(*x, *target, PictureSource::Screen);
  Options fastest;  // as fast as the machine allows
  fastest.delayMicros = 0;
  fastest.passesPerFrame = storm::kMaxPassesPerFrame;
  x11::StormWindow storm(*x, *target, picture.pixmap, fastest);
  storm.Start();
  Bare bare;
  const uint32_t noExposures[] = {0};
  xcb_create_gc(bare.c, bare.gc, target->window, XCB_GC_GRAPHICS_EXPOSURES, noExposures);

  // Short rounds, storm and bare one after the other, compared pairwise: the machine's load
  // drifts less within a pair than over the whole run. Each storm round stays inside the first
  // scatter phase; each pair has a seed of its own, so the wind blows either way.
  constexpr int kPasses = 20000;
  SeededRandom random;
  ScopedRandom use(random);
  std::vector<double> storms, bares, ratios, noise, stormBehind, bareBehind;
  orvane::bench::ProgressLine pairs("passes flat out, storm / bare, each pair:");
  for (int round = 0, rounds = Runs(31, 1); round < rounds; ++round) {
    random.Use(static_cast<Single>(round * 977.25));
    const std::vector<storm::BlockCopy> blocks = StormBlocks(*target, kPasses);
    Round s, b;
    if (round % 2 == 1) b = BareRate(bare, *target, blocks);
    s = StormRate(*x, storm, kPasses);
    if (round % 2 == 0) b = BareRate(bare, *target, blocks);
    storms.push_back(s.rate);
    bares.push_back(b.rate);
    ratios.push_back(s.rate / b.rate);
    stormBehind.push_back(s.behind);
    bareBehind.push_back(b.behind);
    pairs.Add(ratios.back());
  }
  pairs.End();
  orvane::bench::ProgressLine selves("  bare / bare, each pair:");
  for (int round = 0, rounds = Runs(11, 1); round < rounds; ++round) {
    random.Use(static_cast<Single>(round * 977.25));
    const std::vector<storm::BlockCopy> blocks = StormBlocks(*target, kPasses);
    const double first = BareRate(bare, *target, blocks).rate;
    noise.push_back(BareRate(bare, *target, blocks).rate / first);
    selves.Add(noise.back());
  }
  selves.End();
  const double cycles = CycleRate(*x, storm, Runs(2, 1));
  const double bareRate = Median(bares);
  std::printf("window %ux%u\n", target->width, target->height);
  orvane::bench::PrintPassRates(storms, bareRate, "event check", ratios, noise);
  const auto stormLag = SpreadOf(stormBehind), bareLag = SpreadOf(bareBehind);
  std::printf("screen behind the last pass, storm  %10.1f ms (middle half %.1f to %.1f)\n",
              stormLag.median, stormLag.low, stormLag.high);
  std::printf("  and after the bare loop           %10.1f ms (middle half %.1f to %.1f)\n",
              bareLag.median, bareLag.low, bareLag.high);
  orvane::bench::PrintCycles(cycles, bareRate, storm.storm().ScreenW);
  storm.Finish();
}

// --- the real program -----------------------------------------------------------------------

void MeasureProgram(const std::string& orvane) {
  const auto x = x11::Connection::Open();
  if (!x) return;
  std::string error;
  const auto target = x11::OpenTarget(*x, Options{}, error);
  x11::MapOwnWindow(*x, *target);
  x->Sync();
  char id[16];
  std::snprintf(id, sizeof id, "0x%x", target->window);

  // How it ended: by the signal, as XScreenSaver's hacks end (Terminate's 128 + the signal).
  auto how = [](int code) {
    return code == 128 + SIGTERM ? std::string("by SIGTERM")
                                 : "with exit code " + std::to_string(code);
  };
  std::vector<double> exits;
  std::string ended = "each ended by SIGTERM";
  const int runs = Runs(7, 1);
  for (int run = 0; run < runs; ++run) {
    Child child = Start({orvane, "--window-id", id});
    WaitForStorm(x->get(), target->window, target->width, target->height, 10);
    const auto [ms, code] = Terminate(child);
    exits.push_back(ms);
    if (code != 128 + SIGTERM) ended = "one ended " + how(code);
  }
  std::printf("SIGTERM to exit, median of %d        %10.1f ms   (%s)\n", runs, Median(exits),
              ended.c_str());

  // The daemon may destroy the window before it sends the signal.
  Child child = Start({orvane, "--window-id", id});
  WaitForStorm(x->get(), target->window, target->width, target->height, 10);
  xcb_destroy_window(x->get(), target->window);
  x->Sync();
  const auto [ms, code] = Terminate(child);
  std::printf("  window destroyed first            %10.1f ms   (ended %s)\n", ms,
              how(code).c_str());
}

}  // namespace orvane::hack::bench
