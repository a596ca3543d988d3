#include "core/numbers.h"

#include <cmath>
#include <limits>

#include "core/steps.h"

namespace orvane::inline core {
namespace {

template <class T>
T RoundInto(Double value) {
  if (std::isnan(value)) throw StepFailed{};
  const Double rounded = std::nearbyint(value);  // the default rounding mode: ties to even
  if (rounded < static_cast<Double>(std::numeric_limits<T>::min()) ||
      rounded > static_cast<Double>(std::numeric_limits<T>::max())) {
    throw StepFailed{};
  }
  return static_cast<T>(rounded);
}

template <class T>
T NarrowInto(Long value) {
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    throw StepFailed{};
  }
  return static_cast<T>(value);
}

}  // namespace

Integer ToInteger(Double value) {
  return RoundInto<Integer>(value);
}
Long ToLong(Double value) {
  return RoundInto<Long>(value);
}
Byte ToByte(Double value) {
  return RoundInto<Byte>(value);
}
Integer ToInteger(Long value) {
  return NarrowInto<Integer>(value);
}
Byte ToByte(Long value) {
  return NarrowInto<Byte>(value);
}

Integer AddInteger(Integer a, Integer b) {
  return NarrowInto<Integer>(Long{a} + Long{b});
}
Integer SubInteger(Integer a, Integer b) {
  return NarrowInto<Integer>(Long{a} - Long{b});
}
Integer NegInteger(Integer a) {
  return NarrowInto<Integer>(-Long{a});
}

Long DivLong(Long a, Long b) {
  if (b == 0 || (a == std::numeric_limits<Long>::min() && b == -1)) throw StepFailed{};
  return a / b;
}

Long Rgb(Integer red, Integer green, Integer blue) {
  auto channel = [](Integer c) -> Long {
    if (c < 0 || c > 255) throw StepFailed{};
    return c;
  };
  return channel(red) | (channel(green) << 8) | (channel(blue) << 16);
}

}  // namespace orvane::inline core
