#include "forms/win32/pixel_buffer.h"

namespace orvane::forms {

PixelBuffer::PixelBuffer(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: the top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  dc_ = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr) return;
  bits_ = static_cast<std::uint32_t*>(bits);
  previous_ = SelectObject(dc_, bitmap_);
}

PixelBuffer::~PixelBuffer() {
  if (bitmap_ != nullptr) {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
  }
  DeleteDC(dc_);
}

std::uint32_t* PixelBuffer::bits() const {
  GdiFlush();
  return bits_;
}

std::vector<std::uint32_t> PixelBuffer::Pixels() const {
  if (!exists()) return {};
  const std::uint32_t* first = bits();
  return std::vector<std::uint32_t>(
      first, first + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

}  // namespace orvane::forms
