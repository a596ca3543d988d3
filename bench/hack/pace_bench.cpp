#include "pace_bench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "hack/options/options.h"
#include "hack/x11/connection.h"
#include "hack/x11/storm_picture.h"
#include "hack/x11/storm_window.h"
#include "hack/x11/target_window.h"
#include "processes.h"
#include "storm/frame_batch.h"
#include "storm/pass.h"
#include "storm_figures.h"

namespace orvane::hack::bench {
namespace {

using orvane::bench::Median;
using orvane::bench::Runs;

// Each round's warm-up and the seconds it samples.
double WarmUpSeconds() {
  return Runs(3, 1);
}
double SampleSeconds() {
  return Runs(10, 3);
}
constexpr char kGetImageDir[] = "/usr/libexec/xscreensaver";

// Both hacks get the same picture: getimage's colour bars, as for a user who allows no grabs.
// In $TMPDIR: cut short by Ctrl-C, it goes with the entry point's own temporary folder.
std::string PrivateHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvane-pace-bench.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return "/tmp";
  std::ofstream(folder + "/.xscreensaver")
      << "grabDesktopImages: False\nchooseRandomImages: False\n";
  return folder;
}

struct Usage {
  double hack = 0, server = 0;  // percent of one core
  double together() const { return hack + server; }
};

struct Round {
  Usage orvane, decayscreen;
};

Round MeasureRound(const std::string& orvane, const std::string& decayscreen, XServer& forOrvane,
                   XServer& forDecayscreen, const std::string& home) {
  const std::vector<std::string> env = {"HOME=" + home,
                                        std::string("PATH=") + kGetImageDir + ":/usr/bin:/bin"};
  auto with = [&](const XServer& server) {
    std::vector<std::string> e = env;
    e.push_back("DISPLAY=" + server.display);
    return e;
  };
  Child a = Start({orvane, "--root"}, with(forOrvane));
  Child b = Start({decayscreen, "-root"}, with(forDecayscreen));
  usleep(static_cast<useconds_t>(WarmUpSeconds() * 1e6));  // a pace: their starts not measured
  const pid_t pids[] = {a.pid, forOrvane.process.pid, b.pid, forDecayscreen.process.pid};
  double before[4], after[4];
  for (int i = 0; i < 4; ++i) before[i] = CpuSeconds(pids[i]);
  const auto start = Clock::now();
  usleep(static_cast<useconds_t>(SampleSeconds() * 1e6));  // the time measured
  for (int i = 0; i < 4; ++i) after[i] = CpuSeconds(pids[i]);
  const double scale = 100.0 / Seconds(start);
  Terminate(a);
  Terminate(b);
  auto used = [&](int i) { return (after[i] - before[i]) * scale; };
  return {{used(0), used(1)}, {used(2), used(3)}};
}

}  // namespace

void MeasureCpu(const std::string& orvane, const std::string& decayscreen) {
  XServer one = StartXvfb("1024x768x24"), two = StartXvfb("1024x768x24");
  if (one.display.empty() || two.display.empty()) {
    std::printf("no Xvfb\n");
    return;
  }
  const std::string home = PrivateHome();
  std::vector<double> orvaneHack, orvaneServer, decayHack, decayServer, ratios;
  std::printf(
      "CPU over the same %.0f s, %% of one core: orvane + its X server | decayscreen + "
      "its X server\n",
      SampleSeconds());
  for (int round = 0, rounds = Runs(6, 1); round < rounds; ++round) {
    const bool swap = round % 2 == 1;
    const Round r = MeasureRound(orvane, decayscreen, swap ? two : one, swap ? one : two, home);
    std::printf("  round %d  %5.2f + %5.2f = %5.2f | %5.2f + %5.2f = %5.2f   ratio %5.2f\n",
                round + 1, r.orvane.hack, r.orvane.server, r.orvane.together(), r.decayscreen.hack,
                r.decayscreen.server, r.decayscreen.together(),
                r.orvane.together() / r.decayscreen.together());
    orvaneHack.push_back(r.orvane.hack);
    orvaneServer.push_back(r.orvane.server);
    decayHack.push_back(r.decayscreen.hack);
    decayServer.push_back(r.decayscreen.server);
    ratios.push_back(r.orvane.together() / r.decayscreen.together());
  }
  std::printf("  median   %5.2f + %5.2f         | %5.2f + %5.2f\n", Median(orvaneHack),
              Median(orvaneServer), Median(decayHack), Median(decayServer));
  std::printf("  ratio orvane / decayscreen, median of the rounds  %5.2f   (goal <= 2)\n",
              Median(ratios));
  std::filesystem::remove_all(home);
  EndXvfb(one);
  EndXvfb(two);
}

namespace {

struct Cycle {
  double scatter = 0, sweep = 0, whole = 0;  // seconds; whole includes the pause
  // The storm's and its X server's CPU, percent of one core: over the scatter, the sweep
  // (with its pause) and the whole.
  double scatterCpu = 0, sweepCpu = 0, cpu = 0;
};

// CPU seconds so far of this process, whose storm draws, and of its X server.
double CpuWith(const XServer& server) {
  return CpuSeconds(getpid()) + CpuSeconds(server.process.pid);
}

// Whole cycles of the storm at the default options in a window of its own.
std::vector<Cycle> CyclesOn(const std::string& screen, std::size_t count) {
  XServer server = StartXvfb(screen);
  std::vector<Cycle> cycles;
  if (server.display.empty()) return cycles;
  setenv("DISPLAY", server.display.c_str(), 1);
  if (const auto x = x11::Connection::Open()) {
    std::string error;
    const Options defaults;
    if (const auto target = x11::OpenTarget(*x, defaults, error)) {
      const x11::StormPicture picture = x11::TakePicture(*x, *target, PictureSource::Screen);
      x11::StormWindow storm(*x, *target, picture.pixmap, defaults);
      storm.Start();
      Cycle cycle;
      auto start = Clock::now(), sweepStart = start;
      double used = CpuWith(server), sweepUsed = used;
      auto percent = [](double cpu, double seconds) { return 100.0 * cpu / seconds; };
      while (cycles.size() < count && storm.Running()) {
        storm.Pass();
        const bool sweeping = storm.storm().ScatterPhase == False;
        if (sweeping && cycle.scatter == 0) {
          cycle.scatter = Seconds(start);
          sweepStart = Clock::now();
          sweepUsed = CpuWith(server);
          cycle.scatterCpu = percent(sweepUsed - used, cycle.scatter);
        }
        if (!sweeping && cycle.scatter > 0) {  // the sweep and its pause are over
          cycle.sweep = Seconds(sweepStart);
          cycle.whole = Seconds(start);
          const double now = CpuWith(server);
          cycle.sweepCpu = percent(now - sweepUsed, cycle.sweep);
          cycle.cpu = percent(now - used, cycle.whole);
          cycles.push_back(cycle);
          cycle = {};
          start = Clock::now();
          used = now;
        }
      }
      storm.Finish();
      xcb_free_pixmap(x->get(), picture.pixmap);
    }
  }
  EndXvfb(server);
  return cycles;
}

// The pauses alone of a first cycle at the defaults on a screen of that size, in seconds: the
// least the cycle can take, what each measured cycle is held against.
double PausesOfCycle(Integer width, Integer height) {
  struct PauseCounter {
    storm::FrameCounter frames;
    double seconds = 0;
    void CopySnapshot(const storm::SnapshotCopy&) {}
    void CopyBlock(const storm::BlockCopy&) {}
    void ShowClean() {}
    bool EndFrame(const storm::PassDrawing& drawing) { return frames.EndsFrame(drawing); }
    long FrameDelayMicros() const { return kDefaultDelayMicros; }
    void Pause(long micros) { seconds += micros / 1e6; }
    void ReadEvents() {}
  } counter{storm::FrameCounter(storm::BatchFor(storm::kDefaultPassesPerFrame, width))};
  static_assert(storm::PassSurface<PauseCounter> && storm::PassHost<PauseCounter>);
  storm::Storm state;
  state.ScreenW = width;
  state.ScreenH = height;
  storm::StartStorm(state);
  orvane::bench::RunCycles(state, 1, [&] { storm::DrawPass(state, counter); });
  return counter.seconds;
}

}  // namespace

void MeasureCycles() {
  std::printf(
      "one cycle at the defaults (--delay %ld --batch %d), seconds: scatter + sweep "
      "(with its 0.1 s pause) = whole, and the whole against its pauses alone; the CPU of the "
      "storm with its X server, %% of one core, over the scatter, the sweep and the whole\n",
      kDefaultDelayMicros, storm::kDefaultPassesPerFrame);
  std::vector<double> whole[2], scatter[2], sweep[2];
  int size = 0;
  for (const char* screen : {"1024x768x24", "3840x2160x24"}) {
    int width = 0, height = 0;
    std::sscanf(screen, "%dx%d", &width, &height);
    const double pauses = PausesOfCycle(width, height);
    for (const Cycle& c : CyclesOn(screen, Runs(2, 1))) {
      std::printf(
          "  %-13s %5.2f + %5.2f = %5.2f   ratio to its pauses (%.2f s)  %5.2f   "
          "CPU %5.1f %5.1f %5.1f\n",
          screen, c.scatter, c.sweep, c.whole, pauses, c.whole / pauses, c.scatterCpu, c.sweepCpu,
          c.cpu);
      whole[size].push_back(c.cpu);
      scatter[size].push_back(c.scatterCpu);
      sweep[size].push_back(c.sweepCpu);
    }
    ++size;
  }
  if (whole[0].empty() || whole[1].empty()) return;
  auto ratio = [](const std::vector<double>* of) { return Median(of[1]) / Median(of[0]); };
  std::printf(
      "  CPU with the X server, 3840x2160 / 1024x768, medians: whole cycle %5.2f   "
      "(target <= 1.5); scatter %5.2f, sweep %5.2f\n",
      ratio(whole), ratio(scatter), ratio(sweep));
}

}  // namespace orvane::hack::bench
