// A label: a caption drawn in a font and colour over its container, without a window. It can
// be transparent (the container's surface shows around the text), word-wrapped, centred and
// sized to its text, can show a mouse cursor of its own and raises click and mouse events.
#pragma once

#include <functional>
#include <string>

#include "forms/win32/font.h"
#include "forms/win32/windowless.h"

namespace orvane::forms {

struct LabelSettings {
  Single left = 0, top = 0, width = 0, height = 0;  // in the container's scale
  std::wstring caption{};
  COLORREF foreColor = RGB(0, 0, 0);
  COLORREF backColor = CLR_INVALID;  // CLR_INVALID: the system's button face
  Font font{};
  bool enabled = true;
  bool visible = true;
  bool transparent = false;
  bool wordWrap = false;
  bool centred = false;
  bool autoSize = false;
  bool useMnemonic = true;  // "&" underlines the next character
  HCURSOR cursor = nullptr;
};

class Label : public Windowless {
 public:
  Label(Container& container, std::string name, LabelSettings settings = {});

  const std::wstring& Caption() const { return settings_.caption; }
  void SetCaption(std::wstring text) { Set(&LabelSettings::caption, std::move(text), kRefit); }
  COLORREF ForeColor() const { return settings_.foreColor; }
  void SetForeColor(COLORREF color) { Set(&LabelSettings::foreColor, color); }
  const forms::Font& Font() const { return settings_.font; }
  void SetFont(const forms::Font& font);
  bool Transparent() const { return settings_.transparent; }
  bool AutoSize() const { return settings_.autoSize; }
  HCURSOR MouseCursor() const { return settings_.cursor; }

  // Events; x and y are in the container's scale from the label's top-left corner.
  using MouseHandler = std::function<void(int button, int shift, Single x, Single y)>;
  std::function<void()> onClick;
  MouseHandler onMouseDown;
  MouseHandler onMouseMove;
  MouseHandler onMouseUp;

  void Paint(HDC dc) override;
  HCURSOR Cursor() const override { return settings_.cursor; }
  void OnMouseDown(const MouseEvent& e) override { Raise(onMouseDown, e); }
  void OnMouseMove(const MouseEvent& e) override { Raise(onMouseMove, e); }
  void OnMouseUp(const MouseEvent& e) override { Raise(onMouseUp, e); }
  void OnClick() override;

 private:
  // A setting changed and shown; one that changes the text's extent refits an auto-sized label.
  static constexpr bool kRefit = true;
  template <class T>
  void Set(T LabelSettings::*setting, T value, bool refit = false) {
    settings_.*setting = std::move(value);
    if (refit) FitToText();
    Invalidate();
  }
  // Raises one of the mouse events, if it is handled.
  static void Raise(const MouseHandler& handler, const MouseEvent& e);
  UINT TextFormat() const;
  void FitToText();

  LabelSettings settings_;
  FontHandle font_{settings_.font};
};

}  // namespace orvane::forms
