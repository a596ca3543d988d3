#include "button/gradient_colours.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/number_text.h"
#include "core/steps.h"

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
  // The value written as at least six hexadecimal digits, of which the first three pairs count,
  // each the high byte of its channel.
  const std::uint32_t bits = Bits(NumberIn(std::wstring(text.begin(), text.end())));
  int digits = 6;
  while (digits < 8 && (bits >> (4 * digits)) != 0) ++digits;
  auto channel = [&](int pair) {
    return static_cast<std::uint16_t>(((bits >> (4 * (digits - 2 - 2 * pair))) & 0xFF) << 8);
  };
  return Channels{channel(0), channel(1), channel(2)};
}

}  // namespace orvane::button
