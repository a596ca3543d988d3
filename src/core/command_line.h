// Reading the command line: the argument text, its mode letter and handle text, and the handle
// text's leading number.
#pragma once

#include <string>
#include <string_view>

#include "core/numbers.h"

namespace orvane::inline core {

// The command-line text after the program's name (quoted or not), without the blanks that
// separate it from the name.
std::u16string ArgumentText(std::u16string_view commandLine);

// The second character of the argument text, upper-cased; empty when there is none.
std::u16string ModeLetter(std::u16string_view argumentText);

// The argument text from its fourth character on; empty when it is shorter.
std::u16string HandleText(std::u16string_view argumentText);

// The leading number of a text, blanks, tabs and line feeds anywhere skipped; the number ends at
// the first character that cannot continue it; no number reads 0. "12 34x" reads 1234.
Double LeadingNumber(std::u16string_view text);

}  // namespace orvane::inline core
