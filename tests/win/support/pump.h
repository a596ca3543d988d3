// Processes the window messages of this thread for about the time given, or until a case's
// condition holds.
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

// Processes them until done() is true, for at most the time given.
template <class Done>
void PumpUntil(Done done, DWORD limitMilliseconds) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < limitMilliseconds) {
    forms::Process::DoEvents();
    ::Sleep(5);
  }
}

}  // namespace orvane::testing
