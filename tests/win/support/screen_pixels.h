// The one reader of pixels for the tests on Windows: what the screen, a window or a device
// context shows, as COLORREF values (0x00BBGGRR, so RGB() compares), top row first.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/win32/pixel_buffer.h"

namespace orvane::testing {

struct Pixels {
  int width = 0, height = 0;
  std::vector<COLORREF> values;
  COLORREF At(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

// A memory device context over a top-down 32-bit DIB section (the toolkit's pixel buffer); its
// bits are 0x00RRGGBB, read and written here as COLORREF values.
class MemorySurface {
 public:
  MemorySurface(int width, int height) : buffer_(width, height) {}

  HDC dc() const { return buffer_.dc(); }
  std::uint32_t* bits() const { return buffer_.bits(); }

  Pixels Read() const {
    const std::uint32_t* bits = buffer_.bits();
    Pixels p{buffer_.width(), buffer_.height(), {}};
    p.values.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (int i = 0; i < p.width * p.height; ++i) {
      const std::uint32_t q = bits[i];
      p.values.push_back(RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF));
    }
    return p;
  }
  void Write(const Pixels& p) {
    std::uint32_t* bits = buffer_.bits();
    for (int i = 0; i < p.width * p.height; ++i) {
      const COLORREF c = p.values[static_cast<std::size_t>(i)];
      bits[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }

 private:
  forms::PixelBuffer buffer_;
};

inline Pixels ReadDc(HDC source, int left, int top, int width, int height) {
  MemorySurface copy(width, height);
  BitBlt(copy.dc(), 0, 0, width, height, source, left, top, SRCCOPY);
  return copy.Read();
}

// The client area, from the window's own device context.
inline Pixels ReadWindow(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  Pixels p = ReadDc(dc, 0, 0, client.right, client.bottom);
  ReleaseDC(hwnd, dc);
  return p;
}

// A rectangle of the screen, in screen coordinates.
inline Pixels ReadScreen(const RECT& area) {
  HDC screen = GetDC(nullptr);
  Pixels p = ReadDc(screen, area.left, area.top, area.right - area.left, area.bottom - area.top);
  ReleaseDC(nullptr, screen);
  return p;
}

// The primary monitor.
inline Pixels ReadScreen() {
  return ReadScreen(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

inline RECT ClientOnScreen(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// How two pictures differ: the count and the first place; empty when they are the same.
inline std::string Difference(const Pixels& seen, const Pixels& wanted) {
  if (seen.width != wanted.width || seen.height != wanted.height) return "sizes differ";
  int count = 0;
  std::string first;
  for (int y = 0; y < seen.height; ++y) {
    for (int x = 0; x < seen.width; ++x) {
      if (seen.At(x, y) == wanted.At(x, y)) continue;
      if (count++ == 0) {
        char place[64];
        std::snprintf(place, sizeof place, "(%d, %d): %06lx instead of %06lx", x, y,
                      static_cast<unsigned long>(seen.At(x, y)),
                      static_cast<unsigned long>(wanted.At(x, y)));
        first = place;
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ, first at " + first;
}

}  // namespace orvane::testing
