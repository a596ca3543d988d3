// The saver's benchmark, in one run on one display: storm passes per second against a bare loop
// of the same block copy with message processing; key press to process ended and process start
// to snapshot painted, each against a bare program; peak memory against two screen-sized bitmaps.
//
//   saver_bench.exe ORVANE_SCR BARE_BLIT_EXE MONITORS
//
// MONITORS is how many monitors the display was set up with: the benchmark ends with exit code 3
// if the system reports another number. With more than one it measures the other processes only
// (key press to end, start to painted). It prints measurements and ratios; it asserts nothing
// else. With ORVANE_BENCH_QUICK=1 it makes fewer runs of each.
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/win32/process.h"
#include "full_screen_window.h"
#include "measure.h"
#include "platform/platform.h"
#include "platform/win32/platform_win32.h"
#include "storm_figures.h"
#include "test_saver.h"
#include "wine_host.h"

namespace orvane::bench {
namespace {

// --- passes per second, in this process, on the saver's own window ---------------------------

double StormRate(testing::TestSaver& form, int passes) {
  form.StartStorm();  // a fresh scatter phase each time
  const auto start = Clock::now();
  for (int i = 0; i < passes; ++i) form.StormPass();
  return passes / Seconds(start);
}

// Whole cycles: scatter, sweep, the pause, again; returns passes per second.
double CycleRate(testing::TestSaver& form, int cycles) {
  form.StartStorm();
  const auto start = Clock::now();
  const long passes = RunCycles(form.storm(), cycles, [&] { form.StormPass(); });
  return passes / Seconds(start);
}

// The same 128 x 128 copy of the window onto itself at random places, and the messages.
double BareRate(HWND display, int width, int height, int passes) {
  HDC dc = GetDC(display);
  std::uint32_t state = 12345;
  auto next = [&](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  const auto start = Clock::now();
  for (int i = 0; i < passes; ++i) {
    const int x = next(width - 127), y = next(height - 127);
    BitBlt(dc, x + next(7) - 1, y + next(3) - 1, 128, 128, dc, x, y, SRCCOPY);
    forms::Process::DoEvents();
  }
  const double rate = passes / Seconds(start);
  ReleaseDC(display, dc);
  return rate;
}

void MeasurePasses() {
  ScopedPlatform use(Win32Platform());
  testing::TestSaver form;
  form.Load();
  const int width = form.storm().ScreenW, height = form.storm().ScreenH;
  HWND display = form.Display.hwnd();
  // Short rounds, storm and bare one after the other, compared pairwise: the machine's load
  // drifts less within a pair than over the whole run.
  constexpr int kPasses = 4000;  // each storm round inside a first scatter phase
  std::vector<double> storms, bares, ratios;
  ProgressLine pairs("passes, storm / bare, each pair:");
  for (int round = 0, rounds = Runs(21, 1); round < rounds; ++round) {
    // Which of the two goes first alternates, so that neither gains from the order.
    if (round % 2 == 1) bares.push_back(BareRate(display, width, height, kPasses));
    storms.push_back(StormRate(form, kPasses));
    if (round % 2 == 0) bares.push_back(BareRate(display, width, height, kPasses));
    ratios.push_back(storms.back() / bares.back());
    pairs.Add(ratios.back());
  }
  pairs.End();
  // The bare loop against itself the same way: how far this machine's load moves a ratio.
  std::vector<double> noise;
  ProgressLine selves("  bare / bare, each pair:");
  for (int round = 0, rounds = Runs(8, 1); round < rounds; ++round) {
    const double first = BareRate(display, width, height, kPasses);
    noise.push_back(BareRate(display, width, height, kPasses) / first);
    selves.Add(noise.back());
  }
  selves.End();
  const double cycles = CycleRate(form, Runs(2, 1));
  const double bare = Median(bares);
  PrintPassRates(storms, bare, "messages", ratios, noise);
  PrintCycles(cycles, bare, form.storm().ScreenW);
  form.Unload();
}

// --- other processes ------------------------------------------------------------------------

struct Child {
  PROCESS_INFORMATION info{};
  bool started = false;
  ~Child() {
    if (!started) return;
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
};

bool Start(Child& child, const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string line = commandLine;
  child.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &child.info) != FALSE;
  return child.started;
}

// The child's full-screen window once it is shown and its thread has painted it and come back
// to its messages; nothing after the time limit.
HWND WaitPainted(const Child& child, DWORD limitMs) {
  const DWORD until = GetTickCount() + limitMs;
  while (static_cast<LONG>(until - GetTickCount()) > 0) {
    if (HWND found = FullScreenWindowOf(child.info.dwProcessId)) {
      DWORD_PTR result = 0;
      SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_NORMAL, limitMs, &result);
      return found;
    }
    Sleep(1);
  }
  return nullptr;
}

void PressKey() {
  INPUT keys[2]{};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = 'A';
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

bool EndedWithin(const Child& child, DWORD ms) {
  return WaitForSingleObject(child.info.hProcess, ms) == WAIT_OBJECT_0;
}

void Close(const Child& child, HWND window) {
  PostMessageW(window, WM_KEYDOWN, 'A', 1);
  EndedWithin(child, 10000);
}

// Key press (through the system's input) to the process having ended, in milliseconds.
std::vector<double> KeyToEnd(const std::string& commandLine, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Child child;
    if (!Start(child, commandLine)) break;
    HWND window = WaitPainted(child, 10000);
    if (window == nullptr) continue;
    Sleep(300);  // the key comes into a storm that has run a while, as a user's key does
    SetForegroundWindow(window);
    const auto start = Clock::now();
    PressKey();
    if (EndedWithin(child, 10000)) times.push_back(1000 * Seconds(start));
  }
  return times;
}

std::vector<double> StartToPainted(const std::string& commandLine, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Child child;
    const auto start = Clock::now();
    if (!Start(child, commandLine)) break;
    HWND window = WaitPainted(child, 10000);
    if (window == nullptr) continue;
    times.push_back(1000 * Seconds(start));
    Close(child, window);
  }
  return times;
}

PROCESS_MEMORY_COUNTERS PeakMemory(const std::string& commandLine, DWORD runMs) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  Child child;
  if (!Start(child, commandLine)) return counters;
  HWND window = WaitPainted(child, 10000);
  Sleep(runMs);  // the run whose peak is measured
  GetProcessMemoryInfo(child.info.hProcess, &counters, sizeof counters);
  if (window != nullptr) Close(child, window);
  return counters;
}

double Megabytes(SIZE_T bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void MeasureKeyToEnd(const std::string& saver, const std::string& bare, int runs) {
  const double saverMs = Median(KeyToEnd(saver + " /s", runs));
  const double bareMs = Median(KeyToEnd(bare, runs));
  const char* how = UnderWine() ? " (no window manager asked)" : "";
  std::printf("key press to process ended, median  %10.1f ms%s  (target <= 50 ms)\n", saverMs, how);
  std::printf("  the bare program, median          %10.1f ms\n", bareMs);
  std::printf("  ratio saver / bare                %10.3f\n", saverMs / bareMs);
}

void MeasureStart(const std::string& saver, const std::string& bare, int runs) {
  const double saverStart = Median(StartToPainted(saver + " /s", runs));
  const double bareStart = Median(StartToPainted(bare, runs));
  std::printf("start to snapshot painted, median   %10.1f ms\n", saverStart);
  std::printf("bare window with one copy, median   %10.1f ms\n", bareStart);
  std::printf("  ratio saver / bare                %10.3f   (target <= 1.2)\n",
              saverStart / bareStart);
}

void MeasureMemory(const std::string& saver, const std::string& bare) {
  const PROCESS_MEMORY_COUNTERS saverMemory = PeakMemory(saver + " /s", Runs(6000, 1000));
  const PROCESS_MEMORY_COUNTERS bareMemory = PeakMemory(bare, 1000);
  const double bitmaps =
      2.0 * GetSystemMetrics(SM_CXVIRTUALSCREEN) * GetSystemMetrics(SM_CYVIRTUALSCREEN) * 4;
  std::printf("peak working set, saver             %10.1f MB\n",
              Megabytes(saverMemory.PeakWorkingSetSize));
  std::printf("peak working set, bare program      %10.1f MB\n",
              Megabytes(bareMemory.PeakWorkingSetSize));
  std::printf("two screen-sized bitmaps            %10.1f MB\n", bitmaps / (1024.0 * 1024.0));
  std::printf("  ratio (saver - bare) / 2 bitmaps  %10.3f\n",
              (static_cast<double>(saverMemory.PeakWorkingSetSize) -
               static_cast<double>(bareMemory.PeakWorkingSetSize)) /
                  bitmaps);
  std::printf("peak private bytes, saver / bare    %10.1f / %.1f MB\n",
              Megabytes(saverMemory.PeakPagefileUsage), Megabytes(bareMemory.PeakPagefileUsage));
}

// Everything but the passes: with several monitors, what other processes see of the saver.
void MeasureProcesses(const std::string& saver, const std::string& bare, bool everything) {
  const bool wine = UnderWine();
  const int runs = Runs(7, 1);
  if (wine && everything) {
    // As Wine is set up by default: it waits for a window manager that a bare Xvfb does not
    // have.
    SetWineWindowsManaged(true);
    const double asIs = Median(KeyToEnd(saver + " /s", Runs(3, 1)));
    std::printf(
        "key press to process ended, median  %10.1f ms (Wine hands windows to a window "
        "manager; none runs)\n",
        asIs);
  }
  if (wine) SetWineWindowsManaged(false);
  MeasureKeyToEnd(saver, bare, runs);
  MeasureStart(saver, bare, runs);
  if (everything) MeasureMemory(saver, bare);
}

}  // namespace
}  // namespace orvane::bench

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: saver_bench ORVANE_SCR BARE_BLIT_EXE MONITORS\n");
    return 2;
  }
  const std::string saver = std::string("\"") + argv[1] + "\"";
  const std::string bare = std::string("\"") + argv[2] + "\"";
  const int monitors = std::atoi(argv[3]);
  const int seen = GetSystemMetrics(SM_CMONITORS);
  std::printf("screen %d x %d, %d monitor%s, virtual screen %d x %d at (%d, %d)%s\n",
              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), seen,
              seen == 1 ? "" : "s", GetSystemMetrics(SM_CXVIRTUALSCREEN),
              GetSystemMetrics(SM_CYVIRTUALSCREEN), GetSystemMetrics(SM_XVIRTUALSCREEN),
              GetSystemMetrics(SM_YVIRTUALSCREEN),
              orvane::bench::UnderWine() ? ", under Wine" : "");
  if (seen != monitors) {
    std::fprintf(stderr, "the display was set up with %d monitors, the system reports %d\n",
                 monitors, seen);
    return 3;
  }
  if (monitors == 1) orvane::bench::MeasurePasses();
  orvane::bench::MeasureProcesses(saver, bare, monitors == 1);
  return 0;
}
