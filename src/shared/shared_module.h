// The shared module: the variables that more than one form uses, the window titles by which a
// start finds the saver and the dialog, and the small procedures over Windows that the forms call.
#pragma once

#include "core/numbers.h"

// Zoph_B: the program's prefix Zoph and B for its role, the shared module that the forms use.
namespace orvane::Zoph_B {

inline constexpr const char* kSaverTitle = "Orvane_main";
inline constexpr const char* kSettingsTitle = "Orvane(Screen Saver)";

// Module variables, one each per process.
inline Integer ZoomOriginX = 0;
inline Integer ZoomOriginY = 0;
inline Long CursorCount = 0;

void EnableSystemKeys(Boolean enabled);
void ZoomOpen(Long hwnd);
void ZoomClose(Long hwnd);
Boolean IsWindowsNT();

}  // namespace orvane::Zoph_B
