// What the front ends' frame writers share: the run they are asked for on their command line,
//
//   WRITER PICTURE.ppm FOLDER HH:MM:SS.mmm PASSES...
//
// (the picture to storm, where the frames go, the time of day the storm starts at, which seeds
// it, and after how many passes a frame is written, as FOLDER/PASSES.ppm), the picture and frames
// as binary PPM files, and the storm's start at that time of day. Plain C++, for Windows and
// Linux alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/random.h"

namespace orvane::proof {

// width x height pixels, 0xRRGGBB, row by row from the top left.
struct RgbFrame {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

struct FrameRun {
  std::string picture, folder;
  TimeOfDay start;
  std::vector<long> passes;  // ascending
};

// Says why the run failed, for the checker to show; the exit code.
inline int Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

inline std::optional<FrameRun> ParseFrameRun(int argc, char** argv) {
  if (argc < 5) return std::nullopt;
  FrameRun run{argv[1], argv[2], {}, {}};
  TimeOfDay& t = run.start;
  if (std::sscanf(argv[3], "%d:%d:%d.%d", &t.hour, &t.minute, &t.second, &t.millisecond) != 4) {
    return std::nullopt;
  }
  for (int i = 4; i < argc; ++i) {
    long n = 0;
    if (std::sscanf(argv[i], "%ld", &n) != 1 || n < 0) return std::nullopt;
    run.passes.push_back(n);
  }
  std::sort(run.passes.begin(), run.passes.end());
  return run;
}

inline std::optional<RgbFrame> ReadPpm(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  RgbFrame frame;
  int maxValue = 0;
  std::optional<RgbFrame> result;
  if (std::fscanf(f, "P6 %d %d %d", &frame.width, &frame.height, &maxValue) == 3 &&
      maxValue == 255 && std::fgetc(f) != EOF && frame.width > 0 && frame.height > 0) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
    if (std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size()) {
      for (std::size_t i = 0; i < rgb.size(); i += 3) {
        frame.pixels.push_back((std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) |
                               rgb[i + 2]);
      }
      result = std::move(frame);
    }
  }
  std::fclose(f);
  return result;
}

inline bool WritePpm(const std::string& path, const RgbFrame& frame) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", frame.width, frame.height);
  std::vector<unsigned char> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (const std::uint32_t p : frame.pixels) {
    rgb.push_back(static_cast<unsigned char>(p >> 16));
    rgb.push_back(static_cast<unsigned char>(p >> 8));
    rgb.push_back(static_cast<unsigned char>(p));
  }
  const bool written = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  return std::fclose(f) == 0 && written;
}

inline std::string FramePath(const FrameRun& run, long passes) {
  return run.folder + "/" + std::to_string(passes) + ".ppm";
}

// The storm seeded as it is when it starts at run.start: the clock reads that time, and the
// generator is the production one, fresh, as in a program that has just started.
class StartedAt {
 public:
  explicit StartedAt(const TimeOfDay& time) : clock_((time_ = time, &Now)), use_(generator_) {}

 private:
  static TimeOfDay Now() { return time_; }
  static inline TimeOfDay time_;
  ScopedClock clock_;
  LcgRandom generator_;
  ScopedRandom use_;
};

// The frames of a run: pass() runs one pass of the storm, and says whether the storm still runs;
// shown() reads what the front end shows. After each count of run.passes, the frame goes to its
// file. 0 when every frame was written.
inline int WriteFrames(const FrameRun& run, const std::function<bool()>& pass,
                       const std::function<std::optional<RgbFrame>()>& shown) {
  long passes = 0;
  for (const long checkpoint : run.passes) {
    bool running = true;
    while (passes < checkpoint && running) {
      running = pass();
      ++passes;
    }
    const auto frame = running ? shown() : std::nullopt;
    if (!frame || !WritePpm(FramePath(run, checkpoint), *frame)) {
      return Fail("no frame after " + std::to_string(checkpoint) + " passes");
    }
  }
  return 0;
}

// A writer's main: run(FrameRun) with the run its command line asks for; the usage and exit code
// 2 for a command line that asks for none.
inline int FrameWriterMain(int argc, char** argv, const std::function<int(const FrameRun&)>& run) {
  const auto asked = ParseFrameRun(argc, argv);
  if (!asked) {
    std::fprintf(stderr, "usage: %s PICTURE.ppm FOLDER HH:MM:SS.mmm PASSES...\n", argv[0]);
    return 2;
  }
  return run(*asked);
}

}  // namespace orvane::proof
