// Painting of the Command button: the skin's frame over the gradient face, and the two repaint
// entry points.
#include "button/command_core.h"
#include "button/gradient_colours.h"
#include "core/steps.h"

namespace orvane::button {

void CommandCore::PaintSkin(Skin skin) {
  Step([&] {
    if (buttonState_ == kStateNormal) {
      gradientHot_ = False;
    } else if (buttonState_ == kStateHovered) {
      gradientHot_ = True;
    } else if (buttonState_ == kStateFocused) {
      gradientHot_ = False;
    }
  });
  PieceGeometry geometry;
  Step([&] { geometry = GeometryFor(host_.WidthTwips(), host_.HeightTwips()); });
  Step([&] { host_.Cls(); });
  // The gradient has no trap of its own: its first failing step ends it, the frame goes on, in
  // twips again should the gradient have stopped while in pixels.
  if (!Step([&] { PaintBackground(); })) Step([&] { host_.SetScalePixels(false); });
  for (const Piece& piece : FramePieces(geometry)) {
    Step([&] { host_.PaintPicture(skin, piece); });
  }
  Step([&] { host_.Refresh(); });
  Step([&] { host_.SetLabelTop(CaptionTop(host_.HeightTwips(), host_.LabelHeight())); });
  Step([&] { host_.SetLabelLeft(0); });
  Step([&] { host_.SetLabelWidth(host_.WidthTwips()); });
  Step([&] { host_.HideLine(ButtonLine::LeftLine); });
  Step([&] { host_.HideLine(ButtonLine::TopLine); });
  Step([&] { host_.HideLine(ButtonLine::RightLine); });
  Step([&] { host_.HideLine(ButtonLine::BottomLine); });
}

void CommandCore::PaintBackground() {
  const std::string_view top = gradientHot_ == False ? kGradientLight : kGradientLavender;
  const std::string_view bottom = gradientHot_ == False ? kGradientLavender : kGradientLight;
  const Channels topChannels = ReadGradientColour(top);
  const Channels bottomChannels = ReadGradientColour(bottom);
  gradientVertices_[0].Red = topChannels.red;
  gradientVertices_[0].Green = topChannels.green;
  gradientVertices_[0].Blue = topChannels.blue;
  gradientVertices_[0].Alpha = 0;
  gradientVertices_[1].Red = bottomChannels.red;
  gradientVertices_[1].Green = bottomChannels.green;
  gradientVertices_[1].Blue = bottomChannels.blue;
  gradientVertices_[1].Alpha = 0;
  host_.SetScalePixels(true);
  gradientVertices_[0].x = 0;
  gradientVertices_[0].y = 0;
  gradientVertices_[1].x = ToLong(static_cast<Double>(host_.ScaleWidth()) - 1);
  gradientVertices_[1].y = ToLong(static_cast<Double>(host_.ScaleHeight()) - 1);
  gradientRect_.UpperLeft = 1;
  gradientRect_.LowerRight = 0;
  Api().GradientFill(host_.DeviceContext(), gradientVertices_.data(), 2, &gradientRect_, 1,
                     kGradientFillRectV);
  host_.SetScalePixels(false);
  host_.Refresh();
}

void CommandCore::PaintEnabledState() {
  if (Holds([&] { return enabled_ != False; })) {
    Step([&] { PaintSkin(Skin::Normal); });
    Step([&] { host_.SetLabelEnabled(true); });
  } else {
    Step([&] { PaintSkin(Skin::Disable); });
    Step([&] { host_.SetLabelEnabled(false); });
  }
}

void CommandCore::RefreshNormal() {
  if (enabled_ == False) return;  // a disabled control keeps its Disable look
  // From here a failure turns the caption black and the next step runs.
  const auto black = [&] { host_.SetLabelForeColor(0); };
  StepOr([&] { host_.SetLabelEnabled(true); }, black);
  StepOr(
      [&] {
        if (firstRun_ == 0) host_.SetLabelForeColor(0);
      },
      black);
  StepOr([&] { PaintSkin(Skin::Normal); }, black);
}

}  // namespace orvane::button
