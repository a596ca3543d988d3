#include "forms/win32/memory_dc.h"

namespace orvane::forms {

MemoryDc::MemoryDc(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)), bitmap_(bitmap) {
  if (bitmap_ != nullptr) previous_ = SelectObject(dc_, bitmap_);
}

MemoryDc::~MemoryDc() {
  if (previous_ != nullptr) SelectObject(dc_, previous_);
  DeleteDC(dc_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

}  // namespace orvane::forms
