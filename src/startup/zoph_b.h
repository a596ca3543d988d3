// The start-up module: Main, the variables that more than one form shares, and the small
// procedures over Windows that they use.
#pragma once

#include <string_view>

#include "startup/core/numbers.h"

namespace orvane {

// The modes that Main hands over to; each is served by its own form.
class StartupModes {
 public:
  virtual ~StartupModes() = default;
  virtual void SetUpPreview(std::u16string_view handleText) = 0;  // returns with the pane shown
  virtual void ShowSettingsModal() = 0;                           // returns when the dialog is gone
  virtual void LoadSaver() = 0;  // returns only if the saver's load handler returns
};

namespace Zoph_B {

inline constexpr const char* kSaverTitle = "Orvane_main";
inline constexpr const char* kSettingsTitle = "Orvane(Screen Saver)";

// Module variables, one each per process.
inline Integer ZoomOriginX = 0;
inline Integer ZoomOriginY = 0;
inline Long CursorCount = 0;

// The start-up procedure: refuses to run beside the saver or the dialog, then dispatches on the
// mode letter of the argument text.
void Main(StartupModes& modes, std::u16string_view argumentText);

void EnableSystemKeys(Boolean enabled);
void ZoomOpen(Long hwnd);
void ZoomClose(Long hwnd);
Boolean IsWindowsNT();

}  // namespace Zoph_B
}  // namespace orvane
