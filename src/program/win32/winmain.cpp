// The executable's entry point: binds the seam to Windows, runs Main, and keeps processing
// messages for as long as a form lives (the preview, once Main has returned).
#include <windows.h>

#include "forms/win32/process.h"
#include "platform/win32/platform_win32.h"
#include "program/win32/modes.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  orvane::ScopedPlatform platform(orvane::Win32Platform());
  orvane::program::Main(orvane::program::kFormModes, orvane::forms::Process::CommandText());
  orvane::forms::Process::RunUntilNoForms();
  return 0;
}
