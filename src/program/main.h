// The program's start: Main, the procedure of the shared module that runs first in every mode,
// and the modes it hands over to.
#pragma once

#include <string_view>

#include "core/numbers.h"

namespace orvane::program {

// The modes that Main hands over to, each the entry of the area whose form serves it.
struct StartupModes {
  void (*SetUpPreview)(std::u16string_view handleText);  // returns with the pane shown
  void (*ShowSettings)();                                // returns when the dialog is gone
  void (*LoadSaver)();  // returns only if the saver's load handler returns
};

// The lock of the saver's and the dialog's starts, one per session: of two starts at once, the
// one that makes it runs.
inline constexpr const char16_t* kStartLockName = u"Local\\Orvane.scr";

// The start lock's handle, held for the life of the process, which closes it; 0 when not taken.
inline Long StartLock = 0;

// Main is the shared module's (Zoph_B's) start-up procedure, kept here at the program's top as it
// hands over to every area: refuses to run beside the saver or the dialog (and for those two,
// beside another start of either under way), then dispatches on the mode letter of the argument
// text.
void Main(const StartupModes& modes, std::u16string_view argumentText);

}  // namespace orvane::program
