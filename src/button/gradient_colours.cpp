#include "button/gradient_colours.h"

#include <cmath>
#include <optional>
#include <string>

#include "startup/core/number_text.h"
#include "startup/core/steps.h"

namespace orvane::button {
namespace {

// A number read as the stored properties' texts are: wide, "&H" numbers allowed. The wide
// reader is in the program anyway; a narrow one would add its own copy.
Double NumberIn(std::wstring_view text) {
  const std::optional<Double> number = ReadNumber(text, HexNumbers::Allowed);
  if (!number) throw StepFailed{};
  return *number;
}

// The 32 bits that the number's hexadecimal digits show: a Long's, or those of an "&H" number
// above the Long range, which reads unsigned.
std::uint32_t Bits(Double number) {
  const Double whole = std::nearbyint(number);
  if (whole > 2147483647.0 && whole <= 4294967295.0) return static_cast<std::uint32_t>(whole);
  return static_cast<std::uint32_t>(ToLong(whole));
}

}  // namespace

Channels ReadGradientColour(std::string_view text) {
  // The value written as at least six hexadecimal digits, of which the first three pairs count.
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring digits;
  for (std::uint32_t v = Bits(NumberIn(std::wstring(text.begin(), text.end()))); v != 0; v /= 16) {
    digits.insert(digits.begin(), kDigits[v % 16]);
  }
  while (digits.size() < 6) digits.insert(digits.begin(), L'0');
  // A pair is the high byte of its channel: "&H", the pair and "00" read as a number.
  auto channel = [&](std::size_t at) {
    return static_cast<std::uint16_t>(NumberIn(L"&H" + digits.substr(at, 2) + L"00"));
  };
  return Channels{channel(0), channel(2), channel(4)};
}

}  // namespace orvane::button
