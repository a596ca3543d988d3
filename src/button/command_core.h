// The logic of the skinned push button Command (class Zoph.Command): which skin it shows when,
// how it paints, its properties and what it stores. Painting and window work go through a
// CommandHost; the gradient goes through the platform seam.
#pragma once

#include <array>
#include <string>

#include "button/command_host.h"
#include "core/property_bag.h"
#include "platform/platform.h"

namespace orvane::button {

inline constexpr unsigned kHoverPollMs = 100;

// The values of ButtonState: where hover and focus have left the button.
inline constexpr Byte kStateBeforeInitialize = 0;
inline constexpr Byte kStateNormal = 1;
inline constexpr Byte kStateHovered = 2;
inline constexpr Byte kStateFocused = 3;
inline constexpr Byte kStateFocusedHovered = 4;

class CommandCore {
 public:
  explicit CommandCore(CommandHost& host) : host_(host) {}

  // Starts hover tracking: normal state, the polling timer on.
  void Initialize();

  // Input of the control, and of its caption label, which passes its mouse events on.
  void OnGotFocus();
  void OnLostFocus();
  void OnMouseDown(int button, int shift, Single x, Single y);
  void OnMouseMove(int button, int shift, Single x, Single y);
  void OnMouseUp(int button, int shift, Single x, Single y);
  void OnTimerTick();

  // Repaints: the container's resize, and the repaint after a property change.
  void PaintEnabledState();
  void RefreshNormal();

  // Properties.
  Byte Visible();
  void SetVisible(Byte New_Visible);
  Long FontColour();
  void SetFontColour(Long New_FontColour);
  Boolean Enabled();
  void SetEnabled(Boolean New_Enabled);
  std::wstring Caption() const;
  void SetCaption(const std::wstring& New_Caption);
  FontDescription Font() const;
  void SetFont(const FontDescription& New_Font);

  // Stored properties.
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag);

  // The fields, as they stand.
  Boolean enabledFlag() const { return enabled_; }
  Byte firstRun() const { return firstRun_; }
  Byte buttonState() const { return buttonState_; }
  Boolean mouseIsDown() const { return mouseIsDown_; }
  Boolean gradientHot() const { return gradientHot_; }
  const std::array<TriVertex, 2>& gradientVertices() const { return gradientVertices_; }
  const GradientRect& gradientRect() const { return gradientRect_; }

 private:
  void PaintSkin(Skin skin);
  void PaintBackground();
  void LeaveHover();
  bool Disabled() const { return enabled_ == False; }

  CommandHost& host_;
  Boolean enabled_ = False;
  Byte firstRun_ = 0;
  Byte buttonState_ = kStateBeforeInitialize;
  Boolean mouseIsDown_ = False;
  Boolean gradientHot_ = False;
  std::array<TriVertex, 2> gradientVertices_{};
  GradientRect gradientRect_{};
};

// Whether a Long is a colour a label takes: 0x00BBGGRR, or a system colour 0x80000000 + index.
bool IsLabelColour(Long colour);

}  // namespace orvane::button
