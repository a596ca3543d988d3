#include "core/same_name.h"

#include <algorithm>

#include "core/ascii.h"

namespace orvane::inline core {
namespace {

template <class Char>
bool Same(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  return Same(a, b);
}

bool SameName(std::wstring_view a, std::wstring_view b) {
  return Same(a, b);
}

}  // namespace orvane::inline core
