// The six skins of the Command button and its four hidden line shapes.
#pragma once

namespace orvane::button {

enum class Skin { Normal, HighLight, Pressed, Disable, Selected, HighLightSelect };
inline constexpr int kSkinCount = 6;

enum class ButtonLine { LeftLine, TopLine, RightLine, BottomLine };

}  // namespace orvane::button
