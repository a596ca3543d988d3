// The two colours of the button face's gradient, and how a colour text becomes the 16-bit
// channels of a gradient vertex.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane::button {

inline constexpr std::string_view kGradientLight = "&HFFFFFF";     // white
inline constexpr std::string_view kGradientLavender = "&HC6C5D7";  // RGB 198, 197, 215

struct Channels {
  std::uint16_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Channels&, const Channels&) = default;
};

// The text's value as six hexadecimal digits, read in pairs as red, green and blue (the reverse
// of the 0x00BBGGRR colour order), each pair the high byte of its channel. The text is read as
// the program reads numbers, "&H" ones included; a text that is not a number fails the step.
Channels ReadGradientColour(std::string_view text);

}  // namespace orvane::button
