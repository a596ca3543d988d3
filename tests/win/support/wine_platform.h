// The recorder over the real binding, for the tests on Windows: every call written down and
// made, except the two that a test program cannot let through, which the script answers: the
// shell (it would start a browser) and ExitProcess (it throws ProcessExited instead).
#pragma once

#include "fake_platform.h"
#include "platform/win32/platform_win32.h"
#include "recording_platform.h"

namespace orvane::testing {

class WinePlatform final : public RecordingPlatform {
 public:
  WinePlatform() : RecordingPlatform(Win32Platform(), standIn_) {}
  WinePlatform(const WinePlatform&) = delete;
  WinePlatform& operator=(const WinePlatform&) = delete;

  PlatformScript script;  // its shellExecute answers the shell

 private:
  ScriptedPlatform standIn_{script};
};

}  // namespace orvane::testing
