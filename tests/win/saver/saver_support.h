// What the saver's Windows-side tests share: a seam that draws for real but records and fakes the
// rest, a generator with a fixed seed, and a snapshot in which every shifted copy shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/random.h"
#include "fake_platform.h"
#include "forms/win32/process.h"
#include "platform/win32/platform_win32.h"
#include "pump.h"
#include "screen_pixels.h"
#include "scripted_random.h"
#include "test_saver.h"

namespace orvane::testing {

// Draws, sleeps, takes device contexts and reads the screen's size on Windows; records every call
// and fakes the others (the cursor, the system settings, the password, the end of the process).
class DrawingPlatform : public FakePlatform {
 public:
  std::function<void(Long destDc, Long srcDc)> afterBitBlt = [](Long, Long) {};
  std::function<void()> onSleep = [] {};
  bool reallySleep = true;
  // The screen as GetSystemMetrics reports it; empty: as this system reports it.
  std::function<int(int index)> reportedMetrics;

  int GetSystemMetrics(int index) override {
    FakePlatform::GetSystemMetrics(index);
    return reportedMetrics ? reportedMetrics(index) : Win32Platform().GetSystemMetrics(index);
  }

  Long GetDesktopWindow() override {
    FakePlatform::GetDesktopWindow();
    return Win32Platform().GetDesktopWindow();
  }
  Long GetDC(Long hwnd) override {
    FakePlatform::GetDC(hwnd);
    return Win32Platform().GetDC(hwnd);
  }
  Long ReleaseDC(Long hwnd, Long hdc) override {
    FakePlatform::ReleaseDC(hwnd, hdc);
    return Win32Platform().ReleaseDC(hwnd, hdc);
  }
  Long BitBlt(Long destDc, int x, int y, int width, int height, Long srcDc, int srcX, int srcY,
              std::uint32_t rop) override {
    FakePlatform::BitBlt(destDc, x, y, width, height, srcDc, srcX, srcY, rop);
    const Long result = Win32Platform().BitBlt(destDc, x, y, width, height, srcDc, srcX, srcY, rop);
    afterBitBlt(destDc, srcDc);
    return result;
  }
  void Sleep(std::uint32_t milliseconds) override {
    FakePlatform::Sleep(milliseconds);
    onSleep();
    if (reallySleep) Win32Platform().Sleep(milliseconds);
  }
};

// The production generator, always restarted from the same state whatever the time of day.
class FixedSeedRandom final : public RandomSource {
 public:
  void Seed(Single) override {
    lcg_ = LcgRandom{};
    lcg_.Seed(4321.5f);
  }
  Single Next() override { return lcg_.Next(); }

 private:
  LcgRandom lcg_;
};

// Every pixel a different-looking colour, so that any copy shifted by a pixel shows.
inline void FillNoise(HDC target, int width, int height, std::uint32_t seed) {
  MemorySurface noise(width, height);
  std::uint32_t* bits = noise.bits();
  std::uint32_t state = seed;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1664525u + 1013904223u;
    bits[i] = state >> 8;
  }
  BitBlt(target, 0, 0, width, height, noise.dc(), 0, 0, SRCCOPY);
  GdiFlush();
}

}  // namespace orvane::testing
