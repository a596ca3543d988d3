#include "button/skin.h"

namespace orvane::button {

const char* SkinName(Skin skin) {
  switch (skin) {
    case Skin::Normal:
      return "Normal";
    case Skin::HighLight:
      return "HighLight";
    case Skin::Pressed:
      return "Pressed";
    case Skin::Disable:
      return "Disable";
    case Skin::Selected:
      return "Selected";
    case Skin::HighLightSelect:
      return "HighLightSelect";
  }
  return "";
}

const char* LineName(ButtonLine line) {
  switch (line) {
    case ButtonLine::LeftLine:
      return "LeftLine";
    case ButtonLine::TopLine:
      return "TopLine";
    case ButtonLine::RightLine:
      return "RightLine";
    case ButtonLine::BottomLine:
      return "BottomLine";
  }
  return "";
}

}  // namespace orvane::button
