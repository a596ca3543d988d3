#include "forms/win32/picture.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>

namespace orvane::forms {
namespace {

HBITMAP CreateScreenBitmap(int width, int height) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width > 0 ? width : 1, height > 0 ? height : 1);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

void EnsureComStarted() {
  static const HRESULT started = CoInitialize(nullptr);
  (void)started;
}

}  // namespace

Picture::Picture(HBITMAP bitmap, int width, int height)
    : memory_(bitmap), width_(width), height_(height) {}

std::shared_ptr<Picture> Picture::Blank(int width, int height) {
  HBITMAP bitmap = CreateScreenBitmap(width, height);
  if (bitmap == nullptr) return nullptr;
  std::shared_ptr<Picture> picture(new Picture(bitmap, width, height));
  PatBlt(picture->dc(), 0, 0, width, height, BLACKNESS);
  return picture;
}

std::shared_ptr<Picture> Picture::FromResource(int resourceId) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10));
  if (found == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return nullptr;
  return FromData(data, SizeofResource(module, found));
}

std::shared_ptr<Picture> Picture::FromData(const void* data, std::size_t size) {
  EnsureComStarted();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  std::memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);

  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return nullptr;
  }
  IPicture* decoded = nullptr;
  const HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                    reinterpret_cast<void**>(&decoded));
  stream->Release();
  if (FAILED(hr) || decoded == nullptr) return nullptr;

  // The decoder reports its size in HIMETRIC; the pixels follow from the screen's resolution.
  OLE_XSIZE_HIMETRIC himetricWidth = 0;
  OLE_YSIZE_HIMETRIC himetricHeight = 0;
  decoded->get_Width(&himetricWidth);
  decoded->get_Height(&himetricHeight);
  HDC screen = GetDC(nullptr);
  int width = MulDiv(himetricWidth, GetDeviceCaps(screen, LOGPIXELSX), 2540);
  int height = MulDiv(himetricHeight, GetDeviceCaps(screen, LOGPIXELSY), 2540);
  ReleaseDC(nullptr, screen);
  // A bitmap knows its size in pixels exactly; prefer that to the rounded conversion.
  SHORT type = PICTYPE_UNINITIALIZED;
  OLE_HANDLE handle = 0;
  BITMAP info{};
  if (SUCCEEDED(decoded->get_Type(&type)) && type == PICTYPE_BITMAP &&
      SUCCEEDED(decoded->get_Handle(&handle)) &&
      GetObjectW(reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(handle)), sizeof(info), &info)) {
    width = info.bmWidth;
    height = info.bmHeight;
  }

  std::shared_ptr<Picture> picture = Blank(width, height);
  if (picture != nullptr) {
    decoded->Render(picture->dc(), 0, 0, width, height, 0, himetricHeight, himetricWidth,
                    -himetricHeight, nullptr);
  }
  decoded->Release();
  return picture;
}

}  // namespace orvane::forms
