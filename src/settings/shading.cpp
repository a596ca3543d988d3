#include "settings/shading.h"

#include <cmath>

#include "core/steps.h"

namespace orvane::settings {
namespace {

// A division by zero is an error, not an infinity.
Double Quotient(Double dividend, Double divisor) {
  if (divisor == 0) throw StepFailed{};
  return dividend / divisor;
}

}  // namespace

Long ShadeColour(Integer grey) {
  return Rgb(grey, grey, AddInteger(grey, 30));
}

void ShadeBackground(ShadingCanvas& canvas) {
  Double divisor = 0;
  Integer last = 0;
  Integer grey = 0;
  // 3.142 rather than pi: the arch ends a hair before the last line.
  Step([&] { divisor = static_cast<Double>(canvas.ScaleHeight()) / 3.142; });
  Step([&] { last = ToInteger(static_cast<Double>(canvas.ScaleHeight())); });
  for (Long y = 0; y <= last; ++y) {
    Step([&] { grey = ToInteger(std::fabs(std::sin(Quotient(y, divisor)) * 220.0)); });
    Step([&] {
      const auto row = static_cast<Single>(y);
      canvas.DrawLine(0, row, canvas.ScaleWidth(), row, ShadeColour(grey));
    });
  }
}

}  // namespace orvane::settings
