// Numbers written as text, read and written the one way the program has: decimal with an
// optional fraction and exponent ("12", "-0.5", ".5", "1e3", "2D2"), and, where the caller
// allows it, hexadecimal after "&H" ("&HFF"). The conversions are the program's own, so that
// every build reads a text the same way and carries no formatted-I/O runtime.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbers.h"

namespace orvane::inline core {

enum class HexNumbers { Refused, Allowed };

// The longest decimal number at the start of text: [sign] digits [. digits], at least one digit
// in all, then an exponent (E or D, any case, [sign] digits) when one follows in full. Returns
// how many characters it takes, 0 when the text does not start with a number.
template <class Char>
std::size_t ScanDecimal(std::basic_string_view<Char> text, Double& value);

// The whole text as one number, blanks and tabs around it allowed; nothing for an empty text,
// one that is not a number, or one whose value is not finite. "&H" with one to eight
// hexadecimal digits reads as that unsigned number where allowed.
template <class Char>
std::optional<Double> ReadNumber(std::basic_string_view<Char> text,
                                 HexNumbers hex = HexNumbers::Refused);

// A number as text: a whole number below 10^15 in plain digits, any other with at most 15
// significant digits, in an exponent form ("1.5e+20") when it is very large or very small. A
// value that is not finite fails the step.
std::wstring NumberText(Double value);

}  // namespace orvane::inline core
