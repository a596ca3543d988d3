#include "forms/win32/user_control.h"

#include <cstdint>
#include <vector>

#include "core/same_name.h"
#include "core/steps.h"
#include "forms/win32/form.h"
#include "forms/win32/pixel_buffer.h"
#include "forms/win32/screen.h"
#include "platform/win32/handles.h"

namespace orvane::forms {
namespace {

// The windowless controls painted over a plain background, as 32-bit pixels row by row from the
// top; nothing when there is no bitmap to paint on.
std::vector<std::uint32_t> PaintedOver(const WindowlessList& controls, int width, int height,
                                       COLORREF background) {
  PixelBuffer buffer(width, height);
  if (!buffer.exists()) return {};
  const RECT all{0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(buffer.dc(), &all, brush);
  DeleteObject(brush);
  controls.Paint(buffer.dc(), all);
  return buffer.Pixels();
}

// The pixels whose colour two paintings share, as a region of runs along the rows.
HRGN SamePixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width,
                int height) {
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
    : Control(container, std::move(name),
              SurfaceSettings{
                  .autoRedraw = true, .backColor = settings.backColor, .scale = settings.scale}),
      Container(static_cast<SurfaceWindow&>(*this)) {
  Move(settings.left, settings.top, settings.width, settings.height);
  SetVisible(settings.visible);
}

void UserControl::Create() {
  Creation c = ChildCreation(L"OrvaneUserControl");
  c.style |= WS_CLIPCHILDREN;
  CreateSurfaceWindow(c);
  if (!exists()) return;
  CreateControls();
  Step([&] { OnCreated(); });
  created_ = true;
  if (!opaque_) UpdateRegion();
}

int UserControl::SidePixels(Axis axis) const {
  if (exists()) return axis == Axis::X ? surface().width() : surface().height();
  return container().window().ToPixels(axis == Axis::X ? Width() : Height(), axis);
}

Single UserControl::WidthTwips() const {
  return Screen::PixelsToTwips(SidePixels(Axis::X), Axis::X);
}

Single UserControl::HeightTwips() const {
  return Screen::PixelsToTwips(SidePixels(Axis::Y), Axis::Y);
}

Single UserControl::ScaleWidth() const {
  return FromPixels(SidePixels(Axis::X), Axis::X);
}

Single UserControl::ScaleHeight() const {
  return FromPixels(SidePixels(Axis::Y), Axis::Y);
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
  const PixelArea to = ToPixels(x, y, width, height);
  const PixelArea from = ToPixels(srcX, srcY, srcWidth, srcHeight);
  SetStretchBltMode(target, COLORONCOLOR);
  if (!StretchBlt(target, to.left, to.top, to.width, to.height, picture.dc(), from.left, from.top,
                  from.width, from.height, SRCCOPY)) {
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
  const int width = surface().width(), height = surface().height();
  if (!exists() || width <= 0 || height <= 0) return;
  const std::vector<std::uint32_t> overBlack =
      PaintedOver(windowless(), width, height, RGB(0, 0, 0));
  if (overBlack.empty()) return;
  const std::vector<std::uint32_t> overWhite =
      PaintedOver(windowless(), width, height, RGB(255, 255, 255));
  if (overWhite.empty()) return;
  GiveWindowRegion(hwnd(), SamePixels(overBlack, overWhite, width, height));
}

Long UserControl::ParentProperty(std::string_view name) const {
  if (!SameName(name, "hWnd")) throw StepFailed{};
  // The parent is the form that the control sits on, through any user controls between.
  const Container* at = &container();
  while (const auto* inner = dynamic_cast<const UserControl*>(at)) at = &inner->container();
  const auto* form = dynamic_cast<const Form*>(at);
  if (form == nullptr || !form->exists()) throw StepFailed{};
  return ToLong(form->hwnd());
}

void UserControl::PropertyChanged(const std::string& name) {
  if (onPropertyChanged) onPropertyChanged(name);
}

void UserControl::OnSurfaceSized(bool changed) {
  if (!created_ || !changed) return;
  Step([&] { OnResize(); });
  if (!opaque_) UpdateRegion();
}

LRESULT UserControl::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CAPTURECHANGED) {
    if (reinterpret_cast<HWND>(lParam) != hwnd()) buttonsDown_ = 0;
    return 0;
  }
  const std::optional<MouseMessage> mouse = ReadMouseMessage(msg);
  if (!mouse) return 0;
  MouseEvent event;
  event.shift = ShiftOf(wParam);
  event.x = FromPixels(static_cast<short>(LOWORD(lParam)), Axis::X);
  event.y = FromPixels(static_cast<short>(HIWORD(lParam)), Axis::Y);
  if (msg == WM_MOUSEMOVE) {
    event.button = ButtonsHeld(wParam);
    Step([&] { OnMouseMove(event); });
    return 0;
  }
  event.button = mouse->button;
  if (mouse->down) {
    // The control holds the mouse from a press until every button is up.
    if (buttonsDown_ == 0) SetCapture(hwnd());
    buttonsDown_ |= mouse->button;
    Step([&] { OnMouseDown(event); });
    return 0;
  }
  buttonsDown_ &= ~mouse->button;
  if (buttonsDown_ == 0 && GetCapture() == hwnd()) ReleaseCapture();
  Step([&] { OnMouseUp(event); });
  return 0;
}

LRESULT UserControl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      Step([&] { OnGotFocus(); });
      return 0;
    case WM_KILLFOCUS:
      Step([&] { OnLostFocus(); });
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A left press focuses the control first, as a click on any focusable control does, on
      // its caption as well.
      if (GetFocus() != hwnd()) SetFocus(hwnd());
      break;
    default:
      break;
  }
  return Control::OnMessage(msg, wParam, lParam);
}

}  // namespace orvane::forms
