#include "button/skin.h"

#include <cstddef>
#include <iterator>

namespace orvane::button {
namespace {

// In the order of the enumerations.
constexpr const char* kSkinNames[] = {"Normal",  "HighLight", "Pressed",
                                      "Disable", "Selected",  "HighLightSelect"};
constexpr const char* kLineNames[] = {"LeftLine", "TopLine", "RightLine", "BottomLine"};
static_assert(std::size(kSkinNames) == kSkinCount);
static_assert(std::size(kLineNames) == static_cast<std::size_t>(ButtonLine::BottomLine) + 1);

template <std::size_t N>
const char* NameAt(const char* const (&names)[N], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : "";
}

}  // namespace

const char* SkinName(Skin skin) {
  return NameAt(kSkinNames, static_cast<int>(skin));
}

const char* LineName(ButtonLine line) {
  return NameAt(kLineNames, static_cast<int>(line));
}

}  // namespace orvane::button
