// Processes the window messages of this thread for about the time given.
#pragma once

#include <windows.h>

#include "forms/win32/process.h"

namespace orvane::testing {

inline void Pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    forms::Process::DoEvents();
    ::Sleep(5);
  } while (GetTickCount() - start < milliseconds);
}

}  // namespace orvane::testing
