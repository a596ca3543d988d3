// Mouse buttons and shift state as the program's mouse events report them, to the form toolkit
// that raises the events and to the controls' logic that reads them.
#pragma once

namespace orvane::inline core {

// One bit a button; a move reports every button held.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Shift state bits of mouse and key events.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

}  // namespace orvane::inline core
