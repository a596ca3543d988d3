#include "settings/dialog_position.h"

namespace orvane::settings {
namespace {

// The difference is a Single, rounded to a Long before the whole-number division.
Long SpareShare(Single screen, Single form, Long parts) {
  // Stored through memory: the x87 unit of the 32-bit build would otherwise keep the extra
  // precision of its registers and skip the Single's rounding.
  const volatile Single spare = screen - form;
  return DivLong(ToLong(static_cast<Double>(spare)), parts);
}

}  // namespace

Long DialogLeft(Single screenWidth, Single formWidth) {
  return SpareShare(screenWidth, formWidth, 2);
}

Long DialogTop(Single screenHeight, Single formHeight) {
  return SpareShare(screenHeight, formHeight, 3);
}

}  // namespace orvane::settings
