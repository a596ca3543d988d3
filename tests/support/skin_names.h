// The Command button's skins and hidden line shapes by name, for the tests' messages and
// records.
#pragma once

#include <cstddef>
#include <iterator>

#include "button/skin.h"

namespace orvane::button {

namespace skin_names {

// In the order of the enumerations.
inline constexpr const char* kSkins[] = {"Normal",  "HighLight", "Pressed",
                                         "Disable", "Selected",  "HighLightSelect"};
inline constexpr const char* kLines[] = {"LeftLine", "TopLine", "RightLine", "BottomLine"};
static_assert(std::size(kSkins) == kSkinCount);
static_assert(std::size(kLines) == static_cast<std::size_t>(ButtonLine::BottomLine) + 1);

template <std::size_t N>
const char* NameAt(const char* const (&names)[N], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : "";
}

}  // namespace skin_names

inline const char* SkinName(Skin skin) {
  return skin_names::NameAt(skin_names::kSkins, static_cast<int>(skin));
}

inline const char* LineName(ButtonLine line) {
  return skin_names::NameAt(skin_names::kLines, static_cast<int>(line));
}

}  // namespace orvane::button
