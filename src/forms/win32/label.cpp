#include "forms/win32/label.h"

#include "core/steps.h"
#include "forms/win32/control.h"

namespace orvane::forms {

Label::Label(Container& container, std::string name, LabelSettings settings)
    : Windowless(container, std::move(name)), settings_(std::move(settings)) {
  font_.Set(settings_.font);
  Move(settings_.left, settings_.top, settings_.width, settings_.height);
  SetVisible(settings_.visible);
  SetEnabled(settings_.enabled);
  FitToText();
}

void Label::SetFont(const forms::Font& font) {
  font_.Set(font);
  Set(&LabelSettings::font, font, kRefit);
}

UINT Label::TextFormat() const {
  return (settings_.centred ? DT_CENTER : DT_LEFT) | (settings_.wordWrap ? DT_WORDBREAK : 0) |
         (settings_.useMnemonic ? 0 : DT_NOPREFIX);
}

void Label::FitToText() {
  if (!settings_.autoSize) return;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font_.get());
  // Word-wrapped text keeps the label's width and grows down; otherwise the text sets both.
  const RECT bounds = Bounds();
  RECT text{0, 0, settings_.wordWrap ? bounds.right - bounds.left : 0, 0};
  const std::wstring& caption = settings_.caption.empty() ? std::wstring(L" ") : settings_.caption;
  DrawTextW(screen, caption.c_str(), static_cast<int>(caption.size()), &text,
            TextFormat() | DT_CALCRECT);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  const SurfaceWindow& surface = container().window();
  const Single width =
      settings_.wordWrap ? Width() : surface.FromPixels(text.right - text.left, Axis::X);
  Move(Left(), Top(), width, surface.FromPixels(text.bottom - text.top, Axis::Y));
}

void Label::Paint(HDC dc) {
  RECT bounds = Bounds();
  IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (!settings_.transparent) {
    const COLORREF back =
        settings_.backColor == CLR_INVALID ? GetSysColor(COLOR_BTNFACE) : settings_.backColor;
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &bounds, brush);
    DeleteObject(brush);
  }
  SelectObject(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  const int length = static_cast<int>(settings_.caption.size());
  if (Enabled()) {
    SetTextColor(dc, settings_.foreColor);
    DrawTextW(dc, settings_.caption.c_str(), length, &bounds, TextFormat());
    return;
  }
  // Greyed as Windows draws disabled text: a light copy one pixel down and right, grey above.
  RECT shifted = bounds;
  OffsetRect(&shifted, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
  DrawTextW(dc, settings_.caption.c_str(), length, &shifted, TextFormat());
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, settings_.caption.c_str(), length, &bounds, TextFormat());
}

void Label::Raise(const MouseHandler& handler, const MouseEvent& e) {
  if (handler) Step([&] { handler(e.button, e.shift, e.x, e.y); });
}

void Label::OnClick() {
  if (onClick) Step([&] { onClick(); });
}

}  // namespace orvane::forms
