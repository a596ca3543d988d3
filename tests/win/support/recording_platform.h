// The real Windows binding with a log: every call goes on to Win32Platform() and leaves one line
// behind, in the form the scripted fake uses ("ShowCursor(0)", "PostMessageA(1234, 16, 0, 0)").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "startup/platform/platform.h"

namespace orvane::testing {

class RecordingPlatform final : public Platform {
 public:
  std::vector<std::string> calls;

  // Answers for the two calls that a test program cannot let through (the shell would start a
  // browser; ExitProcess would end the tests). Unset, the calls go on to Windows.
  std::function<std::intptr_t(const char* file)> shellExecute;
  bool exitThrows = false;  // ExitProcess throws testing::ProcessExited instead

  // Every call whose line starts with the prefix.
  std::vector<std::string> CallsTo(const std::string& prefix) const;

  Long FindWindowA(const char* className, const char* windowName) override;
  int ShowCursor(Long show) override;
  Long SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, void* pvParam,
                             std::uint32_t winIni) override;
  Long DrawAnimatedRects(Long hwnd, int idAni, const Rect* from, const Rect* to) override;
  Long GetWindowRect(Long hwnd, Rect* rect) override;
  Long IsWindow(Long hwnd) override;
  Long GetWindowLongA(Long hwnd, int index) override;
  Long SetWindowLongA(Long hwnd, int index, Long value) override;
  Long SetParent(Long child, Long newParent) override;
  Long PostMessageA(Long hwnd, std::uint32_t msg, std::uintptr_t wParam,
                    std::intptr_t lParam) override;
  Long GetDesktopWindow() override;
  Long GetDC(Long hwnd) override;
  Long ReleaseDC(Long hwnd, Long hdc) override;
  Long GetCursorPos(Point* point) override;
  Long WindowFromPoint(Point point) override;
  Long BitBlt(Long destDc, int x, int y, int width, int height, Long srcDc, int srcX, int srcY,
              std::uint32_t rop) override;
  Long GetVersionExA(OsVersionInfo* info) override;
  void Sleep(std::uint32_t milliseconds) override;
  [[noreturn]] void ExitProcess(std::uint32_t exitCode) override;
  Long GradientFill(Long hdc, TriVertex* vertices, std::uint32_t vertexCount, void* mesh,
                    std::uint32_t meshCount, std::uint32_t mode) override;
  std::intptr_t ShellExecuteA(Long hwnd, const char* operation, const char* file,
                              const char* parameters, const char* directory,
                              int showCommand) override;
  Long PwdChangePasswordA(const char* regKeyName, Long ownerHwnd, Long reserved1,
                          Long reserved2) override;
  Long VerifyScreenSavePwd(Long hwnd) override;
};

}  // namespace orvane::testing
