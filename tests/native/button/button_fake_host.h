// A scripted window side for the Command button's logic: it keeps the label, surface and timer
// state a real control would have and records each call, in one list with the platform calls.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "button/command_core.h"
#include "core/font_description.h"
#include "core/steps.h"
#include "fake_platform.h"
#include "skin_names.h"

namespace orvane::button::testing {

inline const FontDescription kGothic{.name = kGothicFontName, .size = 9.75f, .charset = 128};

// A platform that also keeps the rectangle handed to GradientFill.
class GradientPlatform : public orvane::testing::FakePlatform {
 public:
  std::vector<GradientRect> rects;
  Long GradientFill(Long hdc, TriVertex* vertices, std::uint32_t vertexCount, void* mesh,
                    std::uint32_t meshCount, std::uint32_t mode) override {
    rects.push_back(*static_cast<GradientRect*>(mesh));
    return FakePlatform::GradientFill(hdc, vertices, vertexCount, mesh, meshCount, mode);
  }
};

class FakeHost : public CommandHost {
 public:
  explicit FakeHost(std::vector<std::string>& calls) : calls_(calls) {}

  // State as the window side holds it; the designed values of the control.
  Single width = 1215, height = 375;
  Single twipsPerPixel = 15;
  bool pixels = false;
  bool opaque = true;
  Single labelTop = 90, labelLeft = 0, labelWidth = 1635, labelHeight = 195;
  bool labelEnabled = true;
  Long foreColor = 0;
  std::wstring caption = L"Command";
  FontDescription font = kGothic;
  FontDescription ambient = FontDescription{};
  bool timerEnabled = false;
  unsigned timerInterval = 0;
  Long own = 0x1001, parent = 0x2002;
  std::vector<std::string> changes;
  int clicks = 0;
  // Calls (by name) that fail their step.
  std::set<std::string> failing;

  // The skins painted, one per PaintSkin (its top-left corner piece).
  std::vector<std::string> Skins() const {
    std::vector<std::string> skins;
    for (const auto& c : calls_) {
      const std::string corner = " 0,0 60x60 <- 0,0 60x60)";
      if (c.rfind("PaintPicture(", 0) == 0 && c.size() > corner.size() &&
          c.compare(c.size() - corner.size(), corner.size(), corner) == 0) {
        skins.push_back(c.substr(13, c.size() - 13 - corner.size()));
      }
    }
    return skins;
  }

  Single WidthTwips() const override { return Call("Width"), width; }
  Single HeightTwips() const override { return Call("Height"), height; }
  void SetScalePixels(bool on) override { Store(on ? "ScalePixels" : "ScaleTwips", pixels, on); }
  Single ScaleWidth() const override {
    return Call("ScaleWidth"), pixels ? width / twipsPerPixel : width;
  }
  Single ScaleHeight() const override {
    return Call("ScaleHeight"), pixels ? height / twipsPerPixel : height;
  }
  Long DeviceContext() override { return Call("hDC"), 0x4D4D; }
  void Cls() override { Record("Cls"); }
  void PaintPicture(Skin skin, const Piece& p) override {
    std::ostringstream s;
    s << "PaintPicture(" << SkinName(skin) << ' ' << p.x << ',' << p.y << ' ' << p.width << 'x'
      << p.height << " <- " << p.srcX << ',' << p.srcY << ' ' << p.srcWidth << 'x' << p.srcHeight
      << ')';
    Record(s.str());
  }
  void Refresh() override { Record("Refresh"); }
  bool BackgroundOpaque() const override { return Call("BackStyle"), opaque; }
  void SetBackgroundOpaque(bool on) override {
    Store(on ? "BackStyle(opaque)" : "BackStyle(transparent)", opaque, on);
  }
  Single LabelHeight() const override { return Call("LabelHeight"), labelHeight; }
  void SetLabelTop(Single v) override { Store("LabelTop(" + Number(v) + ")", labelTop, v); }
  void SetLabelLeft(Single v) override { Store("LabelLeft(" + Number(v) + ")", labelLeft, v); }
  void SetLabelWidth(Single v) override { Store("LabelWidth(" + Number(v) + ")", labelWidth, v); }
  void SetLabelEnabled(bool on) override {
    Store(on ? "LabelEnabled" : "LabelDisabled", labelEnabled, on);
  }
  Long LabelForeColor() const override { return Call("ForeColor"), foreColor; }
  void SetLabelForeColor(Long colour) override {
    Store("SetForeColor(" + Number(colour) + ")", foreColor, colour);
  }
  std::wstring LabelCaption() const override { return Call("Caption"), caption; }
  void SetLabelCaption(const std::wstring& text) override { Store("SetCaption", caption, text); }
  FontDescription LabelFont() const override { return Call("Font"), font; }
  void SetLabelFont(const FontDescription& f) override { Store("SetFont", font, f); }
  void HideLine(ButtonLine line) override { Record(std::string("Hide(") + LineName(line) + ")"); }
  void SetTimerEnabled(bool on) override { Store(on ? "TimerOn" : "TimerOff", timerEnabled, on); }
  void SetTimerInterval(unsigned ms) override {
    Store("TimerInterval(" + std::to_string(ms) + ")", timerInterval, ms);
  }
  Long WindowHandle() const override { return Call("hWnd"), own; }
  Long ParentWindowHandle() const override { return Call("Parent.hWnd"), parent; }
  FontDescription AmbientFont() const override { return Call("AmbientFont"), ambient; }
  void PropertyChanged(const char* name) override {
    Record(std::string("PropertyChanged(") + name + ")");
    changes.emplace_back(name);
  }
  void RaiseClick() override {
    Record("Click");
    ++clicks;
  }

 private:
  static std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  // Reads fail silently when scripted to, without a line.
  int Call(const std::string& name) const {
    if (failing.count(name) != 0) throw StepFailed{};
    return 0;
  }
  void Record(const std::string& line) {
    const std::string name = line.substr(0, line.find('('));
    if (failing.count(name) != 0) throw StepFailed{};
    calls_.push_back(line);
  }
  // A setting recorded, then kept as the window side would keep it.
  template <class T, class V>
  void Store(const std::string& line, T& setting, const V& value) {
    Record(line);
    setting = value;
  }

  std::vector<std::string>& calls_;
};

// The button's logic over a scripted host, with the platform's calls and the host's in one list.
struct Fixture {
  GradientPlatform platform;
  ScopedPlatform use{platform};
  FakeHost host{platform.calls};
  CommandCore core{host};
  std::vector<std::string>& calls = platform.calls;

  // Loaded as the dialog loads its Exit button.
  void LoadExitButton() {
    core.ReadProperties(PropertyBag{{"caption", std::wstring(L"Exit")}, {"font", kGothic}});
  }
  PropertyBag Saved() {
    PropertyBag bag;
    core.WriteProperties(bag);
    return bag;
  }
};

}  // namespace orvane::button::testing
