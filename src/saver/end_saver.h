// The one way out of the saver: a key, a click or a close request calls EndSaver. On the 95/98/Me
// family the saver password is asked first; a refusal hides the cursor again and the storm goes
// on.
#pragma once

#include <string>

#include "startup/core/numbers.h"

namespace orvane::saver {

// What leaving needs of the saver's form.
class LeavingForm {
 public:
  virtual ~LeavingForm() = default;
  virtual std::u16string CommandText() = 0;  // after the program name
  virtual Long hWnd() const = 0;             // owner of the password dialog
  virtual void UnloadForm() = 0;
};

// Returns only after a refused password; otherwise leaves the saver (LeaveSaver).
void EndSaver(Integer& running, LeavingForm& form);

// Leaves without asking: in the saver mode the system keys and the cursor back, screen saving on,
// running cleared, the form unloaded, the process ended.
[[noreturn]] void LeaveSaver(Integer& running, LeavingForm& form);

}  // namespace orvane::saver
