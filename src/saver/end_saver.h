// The one way out of the saver: a key, a click, a close request, or another program hiding the
// saver calls EndSaver. On the 95/98/Me family the saver password is asked first, over the saver
// in sight; a refusal hides the cursor again and the storm goes on.
#pragma once

#include <string>

#include "core/numbers.h"

namespace orvane::saver {

// What leaving needs of the saver's form.
class LeavingForm {
 public:
  virtual std::u16string CommandText() = 0;  // after the program name
  virtual Long WindowHandle() const = 0;     // owner of the password dialog, as the seam takes it
  // Restored, shown and in front: the password dialog that the form owns would stay hidden with
  // a hidden or minimised form, and a refusal must leave the storm in sight.
  virtual void ShowAgain() = 0;
  virtual void UnloadForm() = 0;

 protected:
  // Held through this by the procedures that use it, never destroyed through it.
  ~LeavingForm() = default;
};

// Returns only after a refused password, or at once while the password is being asked (the
// dialog's own comings and goings ask nothing twice); otherwise leaves the saver (LeaveSaver).
void EndSaver(Integer& running, LeavingForm& form);

// Leaves without asking: in the saver mode the system keys and the cursor back, screen saving on,
// running cleared, the form unloaded, the process ended.
[[noreturn]] void LeaveSaver(Integer& running, LeavingForm& form);

}  // namespace orvane::saver
