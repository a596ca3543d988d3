#include "forms/win32/user_control.h"

#include <cmath>
#include <vector>

#include "core/same_name.h"
#include "core/steps.h"
#include "forms/win32/form.h"
#include "forms/win32/screen.h"

namespace orvane::forms {
namespace {

int Round(Single value) {
  return static_cast<int>(std::nearbyint(value));
}

// The windowless controls painted over a plain background, as 32-bit pixels row by row from the
// top; nothing when there is no bitmap to paint on.
std::vector<DWORD> PaintedOver(const WindowlessList& controls, int width, int height,
                               COLORREF background) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  std::vector<DWORD> pixels;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    controls.Paint(dc, all);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    pixels.assign(first,
                  first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SelectObject(dc, old);
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  return pixels;
}

// The pixels whose colour two paintings share, as a region of runs along the rows.
HRGN SamePixels(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width, int height) {
  const auto same = [&](std::size_t at) { return ((a[at] ^ b[at]) & 0xFFFFFF) == 0; };
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width;) {
      if (!same(row + static_cast<std::size_t>(x))) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && same(row + static_cast<std::size_t>(x))) ++x;
      HRGN run = CreateRectRgn(start, y, x, y + 1);
      CombineRgn(region, region, run, RGN_OR);
      DeleteObject(run);
    }
  }
  return region;
}

// Gives the window the region, which it owns from then on, unless it has that region already.
void GiveWindowRegion(HWND hwnd, HRGN region) {
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  const bool same = GetWindowRgn(hwnd, current) != ERROR && EqualRgn(current, region);
  DeleteObject(current);
  if (same) {
    DeleteObject(region);
  } else {
    SetWindowRgn(hwnd, region, TRUE);
  }
}

}  // namespace

UserControl::UserControl(Container& container, std::string name, UserControlSettings settings)
    : Control(container, std::move(name)),
      surface_(*this, true, settings.backColor),
      scale_(settings.scale) {
  Move(settings.left, settings.top, settings.width, settings.height);
  SetVisible(settings.visible);
}

void UserControl::Create() {
  Creation c = ChildCreation(L"OrvaneUserControl");
  c.style |= WS_CLIPCHILDREN;
  CreateWindowFor(c);
  if (!exists()) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  width_ = client.right;
  height_ = client.bottom;
  surface_.OnSize(width_, height_);
  CreateControls();
  Step([&] { OnCreated(); });
  created_ = true;
  if (!opaque_) UpdateRegion();
}

Single UserControl::WidthTwips() const {
  return static_cast<Single>(exists() ? width_ : container().ToPixelsX(Width())) *
         Screen::TwipsPerPixelX();
}

Single UserControl::HeightTwips() const {
  return static_cast<Single>(exists() ? height_ : container().ToPixelsY(Height())) *
         Screen::TwipsPerPixelY();
}

Single UserControl::ScaleWidth() const {
  const Single pixels = WidthTwips() / Screen::TwipsPerPixelX();
  return scale_ == ScaleMode::Pixels ? pixels : WidthTwips();
}

Single UserControl::ScaleHeight() const {
  const Single pixels = HeightTwips() / Screen::TwipsPerPixelY();
  return scale_ == ScaleMode::Pixels ? pixels : HeightTwips();
}

int UserControl::ToPixelsX(Single value) const {
  return scale_ == ScaleMode::Pixels ? Round(value) : Round(value / Screen::TwipsPerPixelX());
}

int UserControl::ToPixelsY(Single value) const {
  return scale_ == ScaleMode::Pixels ? Round(value) : Round(value / Screen::TwipsPerPixelY());
}

Single UserControl::FromPixelsX(int pixels) const {
  const Single p = static_cast<Single>(pixels);
  return scale_ == ScaleMode::Pixels ? p : p * Screen::TwipsPerPixelX();
}

Single UserControl::FromPixelsY(int pixels) const {
  const Single p = static_cast<Single>(pixels);
  return scale_ == ScaleMode::Pixels ? p : p * Screen::TwipsPerPixelY();
}

void UserControl::Refresh() {
  if (!exists()) return;
  if (!opaque_) UpdateRegion();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void UserControl::PaintPicture(const Picture& picture, Single x, Single y, Single width,
                               Single height, Single srcX, Single srcY, Single srcWidth,
                               Single srcHeight) {
  HDC target = dc();
  if (target == nullptr) throw StepFailed{};
  // The source is measured in the same scale as the destination.
  SetStretchBltMode(target, COLORONCOLOR);
  if (!StretchBlt(target, ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height),
                  picture.dc(), ToPixelsX(srcX), ToPixelsY(srcY), ToPixelsX(srcWidth),
                  ToPixelsY(srcHeight), SRCCOPY)) {
    throw StepFailed{};
  }
  if (exists()) InvalidateRect(hwnd(), nullptr, FALSE);
}

void UserControl::SetBackgroundOpaque(bool opaque) {
  if (opaque == opaque_) return;
  opaque_ = opaque;
  if (!exists()) return;
  if (opaque_) {
    SetWindowRgn(hwnd(), nullptr, TRUE);
  } else {
    UpdateRegion();
  }
}

// A transparent control keeps only the pixels its windowless controls draw: they are the ones
// that come out the same when drawn over two different backgrounds.
void UserControl::UpdateRegion() {
  if (!exists() || width_ <= 0 || height_ <= 0) return;
  const std::vector<DWORD> overBlack = PaintedOver(windowless(), width_, height_, RGB(0, 0, 0));
  if (overBlack.empty()) return;
  const std::vector<DWORD> overWhite =
      PaintedOver(windowless(), width_, height_, RGB(255, 255, 255));
  if (overWhite.empty()) return;
  GiveWindowRegion(hwnd(), SamePixels(overBlack, overWhite, width_, height_));
}

Long UserControl::ParentProperty(std::string_view name) const {
  if (!SameName(name, "hWnd")) throw StepFailed{};
  // The parent is the form that the control sits on, through any user controls between.
  const Container* at = &container();
  while (const auto* inner = dynamic_cast<const UserControl*>(at)) at = &inner->container();
  const auto* form = dynamic_cast<const Form*>(at);
  if (form == nullptr || !form->exists()) throw StepFailed{};
  return form->hWnd();
}

void UserControl::PropertyChanged(const std::string& name) {
  if (onPropertyChanged) onPropertyChanged(name);
}

bool UserControl::HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  const std::optional<MouseMessage> mouse = ReadMouseMessage(msg);
  if (!mouse) return false;
  const int button = mouse->button;
  const bool down = mouse->down;
  // A left press focuses the control first, as a click on any focusable control does.
  if (button == kLeftButton && down && GetFocus() != hwnd()) SetFocus(hwnd());
  // While the control itself holds the mouse, its caption does not take it.
  if (buttonsDown_ == 0 && windowless().OnMouse(hwnd(), msg, wParam, lParam)) return true;

  MouseEvent event;
  event.shift = ShiftOf(wParam);
  event.x = FromPixelsX(static_cast<short>(LOWORD(lParam)));
  event.y = FromPixelsY(static_cast<short>(HIWORD(lParam)));
  if (msg == WM_MOUSEMOVE) {
    event.button = ButtonsHeld(wParam);
    Step([&] { OnMouseMove(event); });
    return true;
  }
  event.button = button;
  if (down) {
    // The control holds the mouse from a press until every button is up.
    if (buttonsDown_ == 0) SetCapture(hwnd());
    buttonsDown_ |= button;
    Step([&] { OnMouseDown(event); });
    return true;
  }
  buttonsDown_ &= ~button;
  if (buttonsDown_ == 0 && GetCapture() == hwnd()) ReleaseCapture();
  Step([&] { OnMouseUp(event); });
  return true;
}

LRESULT UserControl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      surface_.PaintWindow(hwnd(), &windowless());
      return 0;
    case WM_SIZE: {
      const int w = LOWORD(lParam), h = HIWORD(lParam);
      const bool changed = w != width_ || h != height_;
      width_ = w;
      height_ = h;
      surface_.OnSize(w, h);
      if (created_ && changed) {
        Step([&] { OnResize(); });
        if (!opaque_) UpdateRegion();
      }
      return 0;
    }
    case WM_SETFOCUS:
      Step([&] { OnGotFocus(); });
      return 0;
    case WM_KILLFOCUS:
      Step([&] { OnLostFocus(); });
      return 0;
    case WM_SETCURSOR:
      if (windowless().OnSetCursor(hwnd(), wParam, lParam)) return TRUE;
      break;
    case WM_CAPTURECHANGED:
      windowless().OnMouse(hwnd(), msg, wParam, lParam);
      if (reinterpret_cast<HWND>(lParam) != hwnd()) buttonsDown_ = 0;
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
      if (HandleMouse(msg, wParam, lParam)) return 0;
      break;
    default:
      break;
  }
  return Control::OnMessage(msg, wParam, lParam);
}

}  // namespace orvane::forms
