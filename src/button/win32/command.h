// Command (class Zoph.Command): the skinned push button. A user control drawn from six bitmap
// skins over a vertical gradient, with its caption label LblMsg, four hidden line shapes and
// the hover timer TmrMouse. Its logic lives in CommandCore; this is the window side of it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "button/command_core.h"
#include "core/property_bag.h"
#include "forms/win32/label.h"
#include "forms/win32/line.h"
#include "forms/win32/timer.h"
#include "forms/win32/user_control.h"

namespace orvane::button {

struct CommandSettings {
  Single left = 0, top = 0, width = 1755, height = 420;  // in the container's scale
  bool visible = true;
};

class Command final : public forms::UserControl, private CommandHost {
 public:
  // A control created from the properties its container stored for it, or, without any, as a
  // new control (disabled until Enabled is first read or set).
  Command(forms::Container& container, std::string name, CommandSettings settings,
          std::optional<PropertyBag> stored = std::nullopt);

  void Initialize() { core_.Initialize(); }

  Byte Visible() { return core_.Visible(); }
  void SetVisible(Byte New_Visible) { core_.SetVisible(New_Visible); }
  Long FontColour() { return core_.FontColour(); }
  void SetFontColour(Long New_FontColour) { core_.SetFontColour(New_FontColour); }
  Boolean Enabled() { return core_.Enabled(); }
  void SetEnabled(Boolean New_Enabled) { core_.SetEnabled(New_Enabled); }
  std::wstring Caption() const { return core_.Caption(); }
  void SetCaption(const std::wstring& New_Caption) { core_.SetCaption(New_Caption); }
  forms::Font Font() const { return core_.Font(); }
  void SetFont(const forms::Font& New_Font) { core_.SetFont(New_Font); }

  void ReadProperties(const PropertyBag& bag) { core_.ReadProperties(bag); }
  void WriteProperties(PropertyBag& bag) { core_.WriteProperties(bag); }

  // Raised when the button is clicked.
  std::function<void()> onClick;

 protected:
  void OnCreated() override;
  void OnResize() override;
  void OnGotFocus() override { core_.OnGotFocus(); }
  void OnLostFocus() override { core_.OnLostFocus(); }
  void OnMouseDown(const forms::MouseEvent& e) override {
    core_.OnMouseDown(e.button, e.shift, e.x, e.y);
  }
  void OnMouseMove(const forms::MouseEvent& e) override {
    core_.OnMouseMove(e.button, e.shift, e.x, e.y);
  }
  void OnMouseUp(const forms::MouseEvent& e) override {
    core_.OnMouseUp(e.button, e.shift, e.x, e.y);
  }

 private:
  // The tests' view of the logic's fields, the caption and the skins (tests/win/support).
  friend struct CommandTestAccess;

  // CommandHost
  Single WidthTwips() const override { return UserControl::WidthTwips(); }
  Single HeightTwips() const override { return UserControl::HeightTwips(); }
  void SetScalePixels(bool pixels) override;
  Single ScaleWidth() const override { return UserControl::ScaleWidth(); }
  Single ScaleHeight() const override { return UserControl::ScaleHeight(); }
  Long DeviceContext() override;
  void Cls() override { UserControl::Cls(); }
  void PaintPicture(Skin skin, const Piece& piece) override;
  void Refresh() override { UserControl::Refresh(); }
  bool BackgroundOpaque() const override { return UserControl::BackgroundOpaque(); }
  void SetBackgroundOpaque(bool opaque) override { UserControl::SetBackgroundOpaque(opaque); }
  Single LabelHeight() const override { return LblMsg.Height(); }
  void SetLabelTop(Single twips) override { LblMsg.SetTop(twips); }
  void SetLabelLeft(Single twips) override { LblMsg.SetLeft(twips); }
  void SetLabelWidth(Single twips) override { LblMsg.SetWidth(twips); }
  void SetLabelEnabled(bool enabled) override { LblMsg.SetEnabled(enabled); }
  Long LabelForeColor() const override { return foreColour_; }
  void SetLabelForeColor(Long colour) override;
  std::wstring LabelCaption() const override { return LblMsg.Caption(); }
  void SetLabelCaption(const std::wstring& text) override { LblMsg.SetCaption(text); }
  FontDescription LabelFont() const override { return LblMsg.Font(); }
  void SetLabelFont(const FontDescription& font) override { LblMsg.SetFont(font); }
  void HideLine(ButtonLine line) override;
  void SetTimerEnabled(bool enabled) override { TmrMouse.SetEnabled(enabled); }
  void SetTimerInterval(unsigned ms) override { TmrMouse.SetInterval(ms); }
  // Without a window, the handle fails the step.
  Long WindowHandle() const override;
  Long ParentWindowHandle() const override { return ParentProperty("hWnd"); }
  FontDescription AmbientFont() const override { return UserControl::AmbientFont(); }
  void PropertyChanged(const char* name) override { UserControl::PropertyChanged(name); }
  void RaiseClick() override;

  forms::Timer TmrMouse{*this, kHoverPollMs, false};
  // The images Normal, HighLight, Pressed, Disable, Selected and HighLightSelect: never shown,
  // they carry the skins.
  std::array<forms::PicturePtr, kSkinCount> skins_;
  forms::Label LblMsg;
  forms::Line LeftLine;
  forms::Line TopLine;
  forms::Line BottomLine;
  forms::Line RightLine;
  Long foreColour_ = 0;  // as set; system colours are looked up when drawn
  CommandCore core_{*this};
  std::optional<PropertyBag> stored_;
};

}  // namespace orvane::button
