// A scripted stand-in for Windows: records every call in order and answers as a test says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "startup/platform/platform.h"

namespace orvane::testing {

// Thrown where the real process would have ended.
struct ProcessExited {
  std::uint32_t code = 0;
};

class FakePlatform : public Platform {
 public:
  // Each call appends one line, e.g. "FindWindowA(Orvane_main)" or "ShowCursor(0)".
  std::vector<std::string> calls;

  // Answers; each defaults to what an idle NT machine would say.
  std::function<Long(const char* title)> findWindow = [](const char*) { return 0; };
  int cursorCount = 0;     // ShowCursor keeps a display count as Windows does
  bool nineX = false;      // GetVersionExA reports the 95/98/Me family
  Long versionResult = 1;  // what GetVersionExA returns; with 0 it fills in nothing
  std::function<Long(Long hwnd, Rect*)> windowRect = [](Long, Rect*) { return 0; };
  Point cursor{};
  bool cursorFails = false;
  std::function<Long(Point)> windowFromPoint = [](Point) { return 0; };
  bool passwordModuleMissing = false;  // VerifyScreenSavePwd and PwdChangePasswordA unavailable
  Long passwordAnswer = 1;
  std::function<Long(Long hwnd)> windowLong = [](Long) { return 0; };
  std::function<Long(Long hwnd)> isWindow = [](Long hwnd) { return hwnd != 0 ? 1 : 0; };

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
