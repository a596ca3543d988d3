// Names as the program matches them: property names, names read at run time, and the words a
// stored value may be written as. Letters match without regard to case, A to Z only.
#pragma once

#include <string_view>

namespace orvane::inline core {

bool SameName(std::string_view a, std::string_view b);
bool SameName(std::wstring_view a, std::wstring_view b);

}  // namespace orvane::inline core
