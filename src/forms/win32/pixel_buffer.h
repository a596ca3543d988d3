// A bitmap whose pixels can be read as numbers: a top-down 32-bit DIB section selected into a
// memory device context, 0x00RRGGBB a pixel, row by row from the top. The handles live and die
// with the object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "forms/win32/memory_dc.h"

namespace orvane::forms {

class PixelBuffer {
 public:
  PixelBuffer(int width, int height);
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  // Whether the bitmap could be made; without it there is nothing to draw on or read.
  bool exists() const { return bits_ != nullptr; }
  HDC dc() const { return memory_.dc(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // The pixels, once GDI has finished what was drawn; writable.
  std::uint32_t* bits() const;
  // A copy of them; nothing without a bitmap.
  std::vector<std::uint32_t> Pixels() const;

 private:
  int width_, height_;
  std::uint32_t* bits_ = nullptr;  // set as the bitmap is made, before memory_ takes it
  MemoryDc memory_;
};

}  // namespace orvane::forms
