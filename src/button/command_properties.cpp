// The Command button's properties and its stored keys. Each change is announced to the
// container so that it stores the control again.
#include "button/command_core.h"
#include "core/steps.h"

namespace orvane::button {
namespace {

constexpr Long kSystemColourBase = static_cast<Long>(0x80000000u);
constexpr Long kLastSystemColour = 0x18;

}  // namespace

bool IsLabelColour(Long colour) {
  if (colour >= 0) return colour <= 0xFFFFFF;
  return colour >= kSystemColourBase && colour <= kSystemColourBase + kLastSystemColour;
}

Byte CommandCore::Visible() {
  Byte result = 0;
  if (Holds([&] { return host_.BackgroundOpaque(); })) {
    result = 255;
    Step([&] { RefreshNormal(); });
  } else {
    result = 0;
  }
  return result;
}

void CommandCore::SetVisible(Byte New_Visible) {
  if (New_Visible == 0) {
    Step([&] { host_.SetBackgroundOpaque(false); });
  } else {
    Step([&] { host_.SetBackgroundOpaque(true); });
    Step([&] { RefreshNormal(); });
  }
  Step([&] { host_.PropertyChanged("Visible"); });
}

Long CommandCore::FontColour() {
  // Trapped: a colour that cannot be read repaints and reads as 0.
  Long result = 0;
  StepOr([&] { result = host_.LabelForeColor(); }, [&] { RefreshNormal(); });
  StepOr([&] { RefreshNormal(); }, [&] { RefreshNormal(); });
  return result;
}

void CommandCore::SetFontColour(Long New_FontColour) {
  // Trapped: a rejected colour keeps the old one, repaints and notifies nothing.
  StepOr(
      [&] {
        if (!IsLabelColour(New_FontColour)) throw StepFailed{};
        host_.SetLabelForeColor(New_FontColour);
        RefreshNormal();
        host_.PropertyChanged("FontColour");
      },
      [&] { RefreshNormal(); });
}

Boolean CommandCore::Enabled() {
  if (firstRun_ == 0) {
    // The first read of a new control turns it on.
    Step([&] { RefreshNormal(); });
    firstRun_ = 1;
    enabled_ = True;
  }
  const Boolean result = enabled_;
  Step([&] { PaintEnabledState(); });
  return result;
}

void CommandCore::SetEnabled(Boolean New_Enabled) {
  enabled_ = New_Enabled != False ? True : False;
  Step([&] { host_.PropertyChanged("Enabled"); });
  Step([&] { PaintEnabledState(); });
}

std::wstring CommandCore::Caption() const {
  std::wstring result;
  Step([&] { result = host_.LabelCaption(); });
  return result;
}

void CommandCore::SetCaption(const std::wstring& New_Caption) {
  Step([&] { host_.SetLabelCaption(New_Caption); });
  Step([&] { host_.PropertyChanged("Caption"); });
}

FontDescription CommandCore::Font() const {
  FontDescription result;
  Step([&] { result = host_.LabelFont(); });
  return result;
}

void CommandCore::SetFont(const FontDescription& New_Font) {
  Step([&] { host_.SetLabelFont(New_Font); });
  Step([&] { host_.PropertyChanged("Font"); });
}

void CommandCore::ReadProperties(const PropertyBag& bag) {
  Step([&] { enabled_ = BooleanOf(bag.ReadProperty("Enabled", Double{True})); });
  Step([&] { host_.SetLabelCaption(TextOf(bag.ReadProperty("Caption", L"Command1"))); });
  Step([&] { host_.SetLabelFont(FontOf(bag.ReadProperty("Font", host_.AmbientFont()))); });
  Step([&] { firstRun_ = ByteOf(bag.ReadProperty("FirstRun", L"1")); });
  Step([&] {
    const Long colour = LongOf(bag.ReadProperty("FontColour", L"0"));
    if (!IsLabelColour(colour)) throw StepFailed{};
    host_.SetLabelForeColor(colour);
  });
  Step([&] {
    // The background style takes 0 (transparent) or 1 (opaque), nothing else.
    const Integer style = IntegerOf(bag.ReadProperty("Visible", L"1"));
    if (style != 0 && style != 1) throw StepFailed{};
    host_.SetBackgroundOpaque(style == 1);
  });
  Step([&] { RefreshNormal(); });
}

void CommandCore::WriteProperties(PropertyBag& bag) {
  Step([&] { bag.WriteProperty("Enabled", static_cast<Double>(enabled_), Double{True}); });
  Step([&] { bag.WriteProperty("Caption", host_.LabelCaption(), L"Command"); });
  Step([&] { bag.WriteProperty("FirstRun", static_cast<Double>(firstRun_), L"1"); });
  Step([&] { bag.WriteProperty("Font", host_.LabelFont(), host_.AmbientFont()); });
  Step([&] { bag.WriteProperty("FontColour", static_cast<Double>(host_.LabelForeColor()), L"0"); });
  Step([&] { bag.WriteProperty("Visible", Double{host_.BackgroundOpaque() ? 1.0 : 0.0}, L"1"); });
  Step([&] { RefreshNormal(); });
}

}  // namespace orvane::button
