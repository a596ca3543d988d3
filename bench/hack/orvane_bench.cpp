// orvane's benchmark, every part on private Xvfbs of its own: passes per second flat out against
// a bare loop of the same copies and SIGTERM to exit (storm_bench.h), then the CPU at the
// defaults beside decayscreen and the cycle's length (pace_bench.h), and what a frame's pause
// costs the copies after it on this machine (copy_pause_bench.h).
//
//   orvane_bench ORVANE DECAYSCREEN
//
// It prints measurements and ratios; it asserts nothing. With ORVANE_BENCH_QUICK=1 it makes
// fewer runs of each.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "copy_pause_bench.h"
#include "hack/process/stop_signal.h"
#include "pace_bench.h"
#include "processes.h"
#include "storm_bench.h"

int main(int argc, char** argv) {
  using namespace orvane::hack;
  if (argc < 3) {
    std::fprintf(stderr, "usage: orvane_bench ORVANE DECAYSCREEN\n");
    return 2;
  }
  // Each line as it is printed, into a pipe too: the run is long.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf(
      "orvane's benchmark: passes flat out, SIGTERM to exit, the CPU beside decayscreen in "
      "rounds, a pause's cost, whole cycles at two sizes; %s, most of it timed rounds and "
      "paced cycles\n",
      orvane::bench::Quick() ? "about half a minute" : "about 2 minutes");
  StopSignal::Install();
  // Ctrl-C or SIGTERM ends the benchmark at once, before the part it cuts short prints a figure;
  // what it started goes with it (Ctrl-C reaches them all; tools/interrupt.sh ends the rest).
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) std::signal(stop, SIG_DFL);
  bench::XServer server = bench::StartXvfb("1024x768x24");
  if (server.display.empty()) {
    std::fprintf(stderr, "orvane_bench: Xvfb did not start\n");
    return 1;
  }
  setenv("DISPLAY", server.display.c_str(), 1);
  bench::MeasurePasses();
  bench::MeasureProgram(argv[1]);
  bench::EndXvfb(server);
  bench::MeasureCpu(argv[1], argv[2]);
  bench::MeasureCopiesAfterPause();
  bench::MeasureCycles();
  return 0;
}
