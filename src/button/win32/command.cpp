#include "button/win32/command.h"

#include "core/steps.h"
#include "platform/win32/handles.h"
#include "resources/resource_ids.h"

namespace orvane::button {
namespace {

const forms::Font kDesignedFont{.name = kGothicFontName, .size = 9.75f, .charset = 128};

forms::LineSettings DottedInverting(Single x1, Single y1, Single x2, Single y2) {
  return forms::LineSettings{
      .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .invert = true, .dotted = true};
}

constexpr int kSkinResources[kSkinCount] = {
    IDR_SKIN_NORMAL,  IDR_SKIN_HIGHLIGHT, IDR_SKIN_PRESSED,
    IDR_SKIN_DISABLE, IDR_SKIN_SELECTED,  IDR_SKIN_HIGHLIGHTSELECT,
};

}  // namespace

Command::Command(forms::Container& container, std::string name, CommandSettings settings,
                 std::optional<PropertyBag> stored)
    : UserControl(container, std::move(name),
                  forms::UserControlSettings{.left = settings.left,
                                             .top = settings.top,
                                             .width = settings.width,
                                             .height = settings.height,
                                             .visible = settings.visible}),
      LblMsg(*this, "LblMsg",
             forms::LabelSettings{.left = 0,
                                  .top = 90,
                                  .width = 1635,
                                  .height = 195,
                                  .caption = L"Command",
                                  .foreColor = RGB(0, 0, 0),
                                  .font = kDesignedFont,
                                  .transparent = true,
                                  .wordWrap = true,
                                  .centred = true}),
      LeftLine(*this, "LeftLine", DottedInverting(2610, 1080, 2610, 1515)),
      TopLine(*this, "TopLine", DottedInverting(1710, 1755, 3665, 1755)),
      BottomLine(*this, "BottomLine", DottedInverting(1710, 1665, 3665, 1665)),
      RightLine(*this, "RightLine", DottedInverting(2700, 1080, 2700, 1515)),
      stored_(std::move(stored)) {
  for (int i = 0; i < kSkinCount; ++i) {
    skins_[static_cast<std::size_t>(i)] = forms::Picture::FromResource(kSkinResources[i]);
  }
  TmrMouse.onTick = [this] { core_.OnTimerTick(); };
  // The caption is part of the button: its mouse events go on unchanged.
  LblMsg.onMouseDown = [this](int b, int s, Single x, Single y) { core_.OnMouseDown(b, s, x, y); };
  LblMsg.onMouseMove = [this](int b, int s, Single x, Single y) { core_.OnMouseMove(b, s, x, y); };
  LblMsg.onMouseUp = [this](int b, int s, Single x, Single y) { core_.OnMouseUp(b, s, x, y); };
}

void Command::OnCreated() {
  // The container reads the stored properties, then gives the control its size.
  if (stored_.has_value()) Step([&] { core_.ReadProperties(*stored_); });
  Step([&] { core_.PaintEnabledState(); });
}

void Command::OnResize() {
  core_.PaintEnabledState();
}

void Command::SetScalePixels(bool pixels) {
  SetScaleMode(pixels ? forms::ScaleMode::Pixels : forms::ScaleMode::Twips);
}

Long Command::DeviceContext() {
  HDC target = dc();
  if (target == nullptr) throw StepFailed{};
  return ToLong(target);
}

void Command::PaintPicture(Skin skin, const Piece& p) {
  const forms::PicturePtr& picture = skins_[static_cast<std::size_t>(skin)];
  if (picture == nullptr) throw StepFailed{};
  UserControl::PaintPicture(*picture, p.x, p.y, p.width, p.height, p.srcX, p.srcY, p.srcWidth,
                            p.srcHeight);
}

void Command::SetLabelForeColor(Long colour) {
  if (!IsLabelColour(colour)) throw StepFailed{};
  const COLORREF shown = colour < 0 ? GetSysColor(colour & 0xFF) : static_cast<COLORREF>(colour);
  LblMsg.SetForeColor(shown);
  foreColour_ = colour;
}

void Command::HideLine(ButtonLine line) {
  // In ButtonLine's order.
  forms::Line* const lines[] = {&LeftLine, &TopLine, &RightLine, &BottomLine};
  lines[static_cast<std::size_t>(line)]->SetVisible(false);
}

Long Command::WindowHandle() const {
  if (!exists()) throw StepFailed{};
  return ToLong(hwnd());
}

void Command::RaiseClick() {
  if (onClick) onClick();
}

}  // namespace orvane::button
