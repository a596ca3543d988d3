// A picture: a bitmap of its own, selected into a memory device context so that it can be drawn
// from at any time and drawn on when it is a back buffer. Pictures are shared by reference: a
// picture box that shows another's image holds the same bitmap, not a copy.
#pragma once

#include <windows.h>

#include <memory>

#include "core/numbers.h"
#include "forms/win32/memory_dc.h"

namespace orvane::forms {

class Picture {
 public:
  // A black bitmap of the given size in the screen's format.
  static std::shared_ptr<Picture> Blank(int width, int height);
  // Decodes a JPEG, BMP or other picture held as raw data in the executable's resources
  // (RCDATA), with the platform's own decoder.
  static std::shared_ptr<Picture> FromResource(int resourceId);
  // Decodes picture data held in memory.
  static std::shared_ptr<Picture> FromData(const void* data, std::size_t size);

  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  HDC dc() const { return memory_.dc(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  Picture(HBITMAP bitmap, int width, int height);
  MemoryDc memory_;
  int width_ = 0;
  int height_ = 0;
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace orvane::forms
