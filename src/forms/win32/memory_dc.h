// A bitmap selected into a memory device context of its own: the one owner of both handles, as
// pictures and pixel buffers draw into their bitmaps. It puts back what the context held first
// and frees both with it.
#pragma once

#include <windows.h>

namespace orvane::forms {

class MemoryDc {
 public:
  // Takes the bitmap over; with none (null) the context is made with nothing selected.
  explicit MemoryDc(HBITMAP bitmap);
  ~MemoryDc();
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  HDC dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace orvane::forms
