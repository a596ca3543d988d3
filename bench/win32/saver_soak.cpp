// A bounded soak of the saver: the real Orvane.scr storms in its own process while this one runs
// the same form's storm in process, for the minutes given. Every ten seconds it samples the GDI
// objects and memory of this process and the memory of the saver's; at the end it compares the
// last sample with one taken after the first minute. Exit code 0 when nothing grew.
//
//   saver_soak.exe MINUTES ORVANE_SCR
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "full_screen_window.h"
#include "platform/platform.h"
#include "platform/win32/platform_win32.h"
#include "test_saver.h"
#include "wine_host.h"

namespace orvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double seconds = 0;
  int cycles = 0;
  DWORD gdi = 0;
  SIZE_T ownPrivate = 0, ownWorkingSet = 0;
  SIZE_T saverPrivate = 0, saverWorkingSet = 0;
};

PROCESS_MEMORY_COUNTERS Memory(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(process, &counters, sizeof counters);
  return counters;
}

double Mb(SIZE_T bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}
double GrowthMb(SIZE_T from, SIZE_T to) {
  return (static_cast<double>(to) - static_cast<double>(from)) / (1024.0 * 1024.0);
}

// The real saver, started after it, takes activation from this process's form, which would end
// a saver; this one storms on beside it.
class SideBySideSaver final : public testing::TestSaver {
 protected:
  void OnForegroundLost() override {}
};

}  // namespace

int Soak(double minutes, const std::string& saverPath) {
  // This process's form first, so that the real saver is the active one, as it is when it runs
  // alone: losing activation would end it. Under another title, or the real saver's start would
  // find a saver running and be refused.
  ScopedPlatform use(Win32Platform());
  SideBySideSaver form;
  form.Load();
  SetWindowTextW(form.hwnd(), L"Orvane soak");
  form.StartStorm();

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION saver{};
  std::string line = "\"" + saverPath + "\" /s";
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &saver)) {
    std::fprintf(stderr, "cannot start %s\n", saverPath.c_str());
    return 2;
  }
  // Its window, looked for every 10 ms; the bound (two minutes) only ends a broken start.
  HWND saverWindow = nullptr;
  for (int i = 0; i < 12000 && saverWindow == nullptr; ++i) {
    Sleep(10);
    saverWindow = FullScreenWindowOf(saver.dwProcessId);
  }

  const double total = minutes * 60.0;
  const double warmUp = total < 180 ? total / 3 : 60;
  // Every ten seconds; sixty samples in a shorter soak, so that a soak of seconds has as many
  // to compare after its warm-up as one of ten minutes.
  const double interval = total < 600 ? total / 60 : 10;
  std::vector<Sample> samples;
  int cycles = 0;
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  double nextSample = 0;
  std::printf("%8s %7s %6s %12s %12s %12s %12s\n", "seconds", "cycles", "gdi", "own priv MB",
              "own ws MB", "saver priv", "saver ws");
  while (true) {
    const double now = elapsed();
    if (now >= nextSample) {
      const PROCESS_MEMORY_COUNTERS own = Memory(GetCurrentProcess());
      const PROCESS_MEMORY_COUNTERS other = Memory(saver.hProcess);
      const Sample s{now,
                     cycles,
                     GdiObjectCount(),
                     own.PagefileUsage,
                     own.WorkingSetSize,
                     other.PagefileUsage,
                     other.WorkingSetSize};
      samples.push_back(s);
      std::printf("%8.1f %7d %6lu %12.2f %12.2f %12.2f %12.2f\n", s.seconds, s.cycles, s.gdi,
                  Mb(s.ownPrivate), Mb(s.ownWorkingSet), Mb(s.saverPrivate), Mb(s.saverWorkingSet));
      std::fflush(stdout);
      nextSample += interval;
      if (now >= total) break;
    }
    const bool sweeping = form.storm().ScatterPhase == False;
    form.StormPass();
    if (sweeping && form.storm().ScatterPhase != False) ++cycles;
  }

  const bool saverAlive = WaitForSingleObject(saver.hProcess, 0) == WAIT_TIMEOUT;
  PostMessageW(saverWindow, WM_KEYDOWN, 'A', 1);
  const bool saverEnded = WaitForSingleObject(saver.hProcess, 60000) == WAIT_OBJECT_0;
  form.Unload();

  const Sample* base = &samples.front();
  for (const Sample& s : samples) {
    if (s.seconds <= warmUp) base = &s;
  }
  const Sample& last = samples.back();
  const double ownGrowth = GrowthMb(base->ownPrivate, last.ownPrivate);
  const double saverGrowth = GrowthMb(base->saverPrivate, last.saverPrivate);
  const long gdiGrowth = static_cast<long>(last.gdi) - static_cast<long>(base->gdi);
  constexpr double kSlackMb = 1.0;  // allocator noise; one leaked screen bitmap is 3 MB
  const bool held = gdiGrowth <= 0 && ownGrowth <= kSlackMb && saverGrowth <= kSlackMb &&
                    saverAlive && saverEnded;
  std::printf("\nfrom %.1f s to %.1f s, %d cycles in process:\n", base->seconds, last.seconds,
              last.cycles - base->cycles);
  std::printf("  GDI objects in process     %+ld\n", gdiGrowth);
  std::printf("  private memory in process  %+.2f MB\n", ownGrowth);
  std::printf("  private memory of Orvane.scr %+.2f MB\n", saverGrowth);
  std::printf("  Orvane.scr ran throughout: %s; ended at a key: %s\n", saverAlive ? "yes" : "no",
              saverEnded ? "yes" : "no");
  std::printf("%s\n", held ? "no growth" : "GROWTH OR FAILURE");
  CloseHandle(saver.hThread);
  CloseHandle(saver.hProcess);
  return held ? 0 : 1;
}

}  // namespace orvane::bench

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: saver_soak MINUTES ORVANE_SCR\n");
    return 2;
  }
  return orvane::bench::Soak(std::atof(argv[1]), argv[2]);
}
