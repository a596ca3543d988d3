// The six skins of the Command button and the four hidden line shapes, by name.
#pragma once

namespace orvane::button {

enum class Skin { Normal, HighLight, Pressed, Disable, Selected, HighLightSelect };
inline constexpr int kSkinCount = 6;

const char* SkinName(Skin skin);

enum class ButtonLine { LeftLine, TopLine, RightLine, BottomLine };

const char* LineName(ButtonLine line);

}  // namespace orvane::button
