#include "saver/screen_size.h"

namespace orvane::saver {

Integer ScreenPixels(Single twips, Single twipsPerPixel) {
  return ToInteger(DivLong(ToLong(Double{twips}), ToLong(Double{twipsPerPixel})));
}

}  // namespace orvane::saver
