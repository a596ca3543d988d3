// The number types the program computes with, and the conversions between them. A conversion or
// an Integer sum that leaves the target's range fails the step that made it (StepFailed).
#pragma once

#include <cstdint>

// core and the platform seam are the ground floor, whose names every floor above speaks: inline
// namespaces, so that Long, Step and Api() read unqualified everywhere in orvane.
namespace orvane::inline core {

using Integer = std::int16_t;
using Long = std::int32_t;
using Byte = std::uint8_t;
using Single = float;
using Double = double;
using Boolean = std::int16_t;

inline constexpr Boolean True = -1;
inline constexpr Boolean False = 0;

constexpr Boolean ToBoolean(bool b) {
  return b ? True : False;
}

// Rounds to the nearest whole number, ties to even; a NaN or a value outside the range fails.
Integer ToInteger(Double value);
Long ToLong(Double value);
Byte ToByte(Double value);

// Whole-number narrowing, failing outside the target's range.
Integer ToInteger(Long value);
Byte ToByte(Long value);

// Integer arithmetic that fails instead of wrapping.
Integer AddInteger(Integer a, Integer b);
Integer SubInteger(Integer a, Integer b);
Integer NegInteger(Integer a);

// Integer division truncating toward zero; a zero divisor fails.
Long DivLong(Long a, Long b);

// The colour value 0x00BBGGRR of three components 0 to 255.
Long Rgb(Integer red, Integer green, Integer blue);

}  // namespace orvane::inline core
