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
  std::string tag{};
};

class Label : public Windowless {
 public:
  Label(Container& container, std::string name, LabelSettings settings = {});

  const std::wstring& Caption() const { return settings_.caption; }
  void SetCaption(std::wstring caption);
  COLORREF ForeColor() const { return settings_.foreColor; }
  void SetForeColor(COLORREF color);
  COLORREF BackColor() const { return settings_.backColor; }
  void SetBackColor(COLORREF color);
  const forms::Font& Font() const { return settings_.font; }
  void SetFont(const forms::Font& font);
  bool Transparent() const { return settings_.transparent; }
  void SetTransparent(bool transparent);
  bool WordWrap() const { return settings_.wordWrap; }
  void SetWordWrap(bool wordWrap);
  bool Centred() const { return settings_.centred; }
  void SetCentred(bool centred);
  bool AutoSize() const { return settings_.autoSize; }
  void SetAutoSize(bool autoSize);
  HCURSOR MouseCursor() const { return settings_.cursor; }
  void SetMouseCursor(HCURSOR cursor) { settings_.cursor = cursor; }
  const std::string& Tag() const { return settings_.tag; }
  void SetTag(std::string tag) { settings_.tag = std::move(tag); }

  // Events; x and y are in the container's scale from the label's top-left corner.
  std::function<void()> onClick;
  std::function<void(int button, int shift, Single x, Single y)> onMouseDown;
  std::function<void(int button, int shift, Single x, Single y)> onMouseMove;
  std::function<void(int button, int shift, Single x, Single y)> onMouseUp;

  void Paint(HDC dc) override;
  HCURSOR Cursor() const override { return settings_.cursor; }
  void OnMouseDown(const MouseEvent& e) override;
  void OnMouseMove(const MouseEvent& e) override;
  void OnMouseUp(const MouseEvent& e) override;
  void OnClick() override;

 private:
  UINT TextFormat() const;
  void FitToText();

  LabelSettings settings_;
  FontHandle font_{settings_.font};
};

}  // namespace orvane::forms
