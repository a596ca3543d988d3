#include "copy_pause_bench.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "hack/options/options.h"
#include "measure.h"
#include "storm/frame_batch.h"

namespace orvane::hack::bench {
namespace {

using orvane::bench::Clock;
using orvane::bench::Median;
using orvane::bench::Runs;
using orvane::bench::Seconds;

constexpr int kWidth = 1024, kHeight = 768, kBlock = 128;

// Microseconds per copy over about a second of frames of `batch` copies, `pauseMicros` apart.
double MicrosPerCopy(std::vector<std::uint32_t>& picture, std::mt19937& random, int batch,
                     long pauseMicros) {
  std::uniform_int_distribution<int> x(3, kWidth - kBlock - 4), y(1, kHeight - kBlock - 2),
      dx(-1, 5), dy(-1, 1);
  const int frames = pauseMicros > 0 ? 1000000 / static_cast<int>(pauseMicros) : 500;
  double copying = 0;
  for (int frame = 0; frame < frames; ++frame) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) {
      const int sx = x(random), sy = y(random), tx = sx + dx(random), ty = sy + dy(random);
      // Rows in the order that keeps an overlapping copy intact, as the server's copy does.
      for (int r = 0; r < kBlock; ++r) {
        const int row = ty > sy ? kBlock - 1 - r : r;
        std::memmove(&picture[(ty + row) * kWidth + tx], &picture[(sy + row) * kWidth + sx],
                     kBlock * sizeof(std::uint32_t));
      }
    }
    copying += Seconds(start);
    if (pauseMicros > 0) usleep(static_cast<useconds_t>(pauseMicros));
  }
  return copying * 1e6 / (static_cast<double>(frames) * batch);
}

}  // namespace

void MeasureCopiesAfterPause() {
  std::vector<std::uint32_t> picture(kWidth * kHeight);
  std::mt19937 random(1);
  for (auto& pixel : picture) pixel = random();
  const int batch = storm::kDefaultPassesPerFrame;
  std::vector<double> together, paused;
  for (int round = 0, rounds = Runs(5, 1); round < rounds; ++round) {
    together.push_back(MicrosPerCopy(picture, random, batch, 0));
    paused.push_back(MicrosPerCopy(picture, random, batch, kDefaultDelayMicros));
  }
  std::printf("one %dx%d copy over a %dx%d picture, this process without X, median of %zu:\n",
              kBlock, kBlock, kWidth, kHeight, together.size());
  std::printf("  back to back                          %6.2f us\n", Median(together));
  std::printf("  in frames of %d, %ld us apart         %6.2f us\n", batch, kDefaultDelayMicros,
              Median(paused));
  std::printf(
      "  ratio after a pause / back to back    %6.2f   (what the pause costs each copy "
      "here)\n",
      Median(paused) / Median(together));
}

}  // namespace orvane::hack::bench
