// The one reader of pixels for the tests on Windows: what the screen, a window or a device
// context shows, as COLORREF values (0x00BBGGRR, so RGB() compares), top row first.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvane::testing {

struct Pixels {
  int width = 0, height = 0;
  std::vector<COLORREF> values;
  COLORREF At(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

// A memory device context over a top-down 32-bit DIB section; its bits are 0x00RRGGBB.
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
  std::uint32_t* bits() { return bits_; }

  Pixels Read() const {
    GdiFlush();
    Pixels p{width_, height_, {}};
    p.values.reserve(static_cast<std::size_t>(width_) * height_);
    for (int i = 0; i < width_ * height_; ++i) {
      const std::uint32_t q = bits_[i];
      p.values.push_back(RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF));
    }
    return p;
  }
  void Write(const Pixels& p) {
    for (int i = 0; i < width_ * height_; ++i) {
      const COLORREF c = p.values[static_cast<std::size_t>(i)];
      bits_[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }

 private:
  int width_, height_;
  HBITMAP dib_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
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
