// What the Command control's logic asks of the window that shows it: the user-control surface,
// the caption label, the four line shapes, the hover timer, the window handles and the
// container's notifications. The Windows control supplies it; tests script it.
//
// Any call may fail its step (StepFailed), as the platform's own operations may.
#pragma once

#include <string>

#include "button/skin.h"
#include "button/skin_geometry.h"
#include "core/font_description.h"
#include "core/numbers.h"

namespace orvane::button {

class CommandHost {
 public:
  virtual ~CommandHost() = default;

  // The control's size in twips, whatever its scale.
  virtual Single WidthTwips() const = 0;
  virtual Single HeightTwips() const = 0;

  // The surface: scale (twips or pixels), size in that scale, device context, clearing, a
  // stretched part of a skin in the current scale, and showing the back buffer on the window.
  virtual void SetScalePixels(bool pixels) = 0;
  virtual Single ScaleWidth() const = 0;
  virtual Single ScaleHeight() const = 0;
  virtual Long DeviceContext() = 0;
  virtual void Cls() = 0;
  virtual void PaintPicture(Skin skin, const Piece& piece) = 0;
  virtual void Refresh() = 0;
  virtual bool BackgroundOpaque() const = 0;
  virtual void SetBackgroundOpaque(bool opaque) = 0;

  // The caption label LblMsg, its place in twips.
  virtual Single LabelHeight() const = 0;
  virtual void SetLabelTop(Single twips) = 0;
  virtual void SetLabelLeft(Single twips) = 0;
  virtual void SetLabelWidth(Single twips) = 0;
  virtual void SetLabelEnabled(bool enabled) = 0;
  virtual Long LabelForeColor() const = 0;
  virtual void SetLabelForeColor(Long colour) = 0;
  virtual std::wstring LabelCaption() const = 0;
  virtual void SetLabelCaption(const std::wstring& caption) = 0;
  virtual FontDescription LabelFont() const = 0;
  virtual void SetLabelFont(const FontDescription& font) = 0;

  virtual void HideLine(ButtonLine line) = 0;

  // TmrMouse.
  virtual void SetTimerEnabled(bool enabled) = 0;
  virtual void SetTimerInterval(unsigned ms) = 0;

  // The control's own window handle, and the parent form's, read by the property name "hWnd";
  // handles as the seam takes them.
  virtual Long WindowHandle() const = 0;
  virtual Long ParentWindowHandle() const = 0;

  // The container's side: its ambient font, the property-changed notification, the Click event.
  virtual FontDescription AmbientFont() const = 0;
  virtual void PropertyChanged(const char* name) = 0;
  virtual void RaiseClick() = 0;
};

}  // namespace orvane::button
