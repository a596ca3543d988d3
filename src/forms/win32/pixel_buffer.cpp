#include "forms/win32/pixel_buffer.h"

namespace orvane::forms {
namespace {

// A top-down 32-bit DIB section; bits gets its pixels, or null without one.
HBITMAP TopDownBitmap(int width, int height, std::uint32_t*& bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: the top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  bits = bitmap != nullptr ? static_cast<std::uint32_t*>(pixels) : nullptr;
  return bitmap;
}

}  // namespace

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width), height_(height), memory_(TopDownBitmap(width, height, bits_)) {}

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
