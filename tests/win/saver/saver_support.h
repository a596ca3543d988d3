// What the saver's Windows-side tests share: the saver form without its endless storm, a seam
// that draws for real but records and fakes the rest, a generator with a fixed seed, and pixel
// buffers to compare.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "saver/win32/saver_form.h"
#include "scripted_random.h"
#include "startup/core/random.h"
#include "startup/forms/win32/process.h"
#include "startup/platform/win32/platform_win32.h"

namespace orvane::testing {

// Draws, sleeps and takes device contexts on Windows; records every call and fakes the others
// (the cursor, the system settings, the password, the end of the process).
class DrawingPlatform : public FakePlatform {
 public:
  std::function<void(Long destDc, Long srcDc)> afterBitBlt = [](Long, Long) {};
  std::function<void()> onSleep = [] {};
  bool reallySleep = true;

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

// The saver form loaded as the load handler leaves it just before the storm: the test runs the
// storm's start and passes itself.
class TestSaver final : public Zoph_S {
 public:
  std::u16string commandText;
  saver::Storm& state() { return storm_; }

 protected:
  void OnLoad() override { ShowSnapshot(); }
  std::u16string CommandText() override { return commandText; }
};

// 32-bit pixels, 0x00RRGGBB, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> values;
  std::uint32_t at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

// A memory device context over a top-down 32-bit DIB section.
class MemorySurface {
 public:
  MemorySurface(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                            nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, dib_);
  }
  ~MemorySurface() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(dib_);
  }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  HDC dc() const { return dc_; }
  Long hDC() const { return static_cast<Long>(reinterpret_cast<INT_PTR>(dc_)); }
  std::uint32_t* bits() { return bits_; }
  Pixels Read() const {
    GdiFlush();
    Pixels p{width_, height_, {}};
    p.values.reserve(static_cast<std::size_t>(width_) * height_);
    for (int i = 0; i < width_ * height_; ++i) p.values.push_back(bits_[i] & 0xFFFFFF);
    return p;
  }

 private:
  int width_, height_;
  HBITMAP dib_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

inline Pixels ReadDc(HDC source, int width, int height) {
  MemorySurface copy(width, height);
  BitBlt(copy.dc(), 0, 0, width, height, source, 0, 0, SRCCOPY);
  return copy.Read();
}

inline Pixels ReadWindow(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  Pixels p = ReadDc(dc, client.right, client.bottom);
  ReleaseDC(hwnd, dc);
  return p;
}

inline Pixels ReadScreen() {
  HDC screen = GetDC(nullptr);
  Pixels p = ReadDc(screen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  ReleaseDC(nullptr, screen);
  return p;
}

// Every pixel a different-looking colour, so that any copy shifted by a pixel shows.
inline void FillNoise(HDC target, int width, int height, std::uint32_t seed) {
  MemorySurface noise(width, height);
  std::uint32_t state = seed;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1664525u + 1013904223u;
    noise.bits()[i] = state >> 8;
  }
  BitBlt(target, 0, 0, width, height, noise.dc(), 0, 0, SRCCOPY);
  GdiFlush();
}

// How two pictures differ: the count and the first place.
inline std::string Difference(const Pixels& seen, const Pixels& wanted) {
  if (seen.width != wanted.width || seen.height != wanted.height) return "sizes differ";
  int count = 0;
  std::string first;
  for (int y = 0; y < seen.height; ++y) {
    for (int x = 0; x < seen.width; ++x) {
      if (seen.at(x, y) == wanted.at(x, y)) continue;
      if (count++ == 0) {
        char place[48];
        std::snprintf(place, sizeof place, "(%d, %d)", x, y);
        first = place;
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ, first at " + first;
}

inline void Pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    forms::Process::DoEvents();
    ::Sleep(5);
  } while (GetTickCount() - start < milliseconds);
}

}  // namespace orvane::testing
