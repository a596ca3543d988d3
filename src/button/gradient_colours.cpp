#include "button/gradient_colours.h"

#include <string>

#include "startup/core/steps.h"

namespace orvane::button {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw StepFailed{};
}

}  // namespace

Channels ReadGradientColour(std::string_view text) {
  if (text.size() < 3 || text.size() > 10 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h')) {
    throw StepFailed{};
  }
  std::uint32_t value = 0;
  for (char c : text.substr(2)) value = value * 16 + static_cast<std::uint32_t>(HexDigit(c));
  // Six digits, zero-padded; only the first three pairs are read.
  static const char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  for (std::uint32_t v = value; v != 0; v /= 16) digits.insert(digits.begin(), kDigits[v % 16]);
  while (digits.size() < 6) digits.insert(digits.begin(), '0');
  auto pair = [&](std::size_t at) {
    const int high = HexDigit(digits[at]) * 16 + HexDigit(digits[at + 1]);
    return static_cast<std::uint16_t>(high << 8);
  };
  return Channels{pair(0), pair(2), pair(4)};
}

}  // namespace orvane::button
