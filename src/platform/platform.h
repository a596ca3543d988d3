// The seam between the program's own procedures and the operating system. The calls that Main,
// the forms' handlers, the storm, the demo and the button's logic make to user32, gdi32,
// kernel32, msimg32, shell32, mpr and the password module go through Api(): the production
// binding passes them to Windows, tests install a scripted fake or a recorder. The form toolkit
// (forms/win32/) is the layer those procedures build on and calls Windows directly, as
// the forms do where they only describe what the toolkit shows (icons, cursors, colours, text
// conversion).
//
// Handles travel as Longs, as Windows defines window and GDI handles: 32 significant bits,
// sign-extended on 64-bit Windows.
#pragma once

#include <cstdint>

#include "core/numbers.h"
#include "platform/geometry.h"

// Inline, as core is (core/numbers.h): the seam is spoken by every floor above it.
namespace orvane::inline platform {

struct OsVersionInfo {  // OSVERSIONINFOA, 148 bytes
  std::uint32_t dwOSVersionInfoSize = 0;
  std::uint32_t dwMajorVersion = 0;
  std::uint32_t dwMinorVersion = 0;
  std::uint32_t dwBuildNumber = 0;
  std::uint32_t dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
static_assert(sizeof(OsVersionInfo) == 148);

struct TriVertex {  // TRIVERTEX
  Long x = 0, y = 0;
  std::uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};

struct GradientRect {  // GRADIENT_RECT
  std::uint32_t UpperLeft = 0, LowerRight = 0;
};

inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kSpiSetScreenSaveActive = 17;
inline constexpr std::uint32_t kSpiSetScreenSaverRunning = 97;
inline constexpr int kIdAniCaption = 3;
inline constexpr int kGwlStyle = -16;
inline constexpr Long kWsChild = 0x40000000;
inline constexpr std::uint32_t kWmClose = 0x10;
inline constexpr std::uint32_t kVerPlatformWin32Nt = 2;
inline constexpr std::uint32_t kGradientFillRectV = 1;
inline constexpr int kSwShowNormal = 1;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmXVirtualScreen = 76;
inline constexpr int kSmYVirtualScreen = 77;
inline constexpr int kSmCxVirtualScreen = 78;
inline constexpr int kSmCyVirtualScreen = 79;
inline constexpr int kSmCMonitors = 80;

class Platform {
 public:
  virtual ~Platform() = default;

  // user32
  virtual Long FindWindowA(const char* className, const char* windowName) = 0;
  virtual int ShowCursor(Long show) = 0;
  virtual Long SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, void* pvParam,
                                     std::uint32_t winIni) = 0;
  virtual Long DrawAnimatedRects(Long hwnd, int idAni, const Rect* from, const Rect* to) = 0;
  virtual Long GetWindowRect(Long hwnd, Rect* rect) = 0;
  virtual Long IsWindow(Long hwnd) = 0;
  virtual Long GetWindowLongA(Long hwnd, int index) = 0;
  virtual Long SetWindowLongA(Long hwnd, int index, Long value) = 0;
  virtual Long SetParent(Long child, Long newParent) = 0;
  virtual Long PostMessageA(Long hwnd, std::uint32_t msg, std::uintptr_t wParam,
                            std::intptr_t lParam) = 0;
  virtual Long GetDesktopWindow() = 0;
  virtual Long GetDC(Long hwnd) = 0;
  virtual Long ReleaseDC(Long hwnd, Long hdc) = 0;
  virtual int GetSystemMetrics(int index) = 0;
  virtual Long GetCursorPos(Point* point) = 0;
  virtual Long WindowFromPoint(Point point) = 0;

  // gdi32
  virtual Long BitBlt(Long destDc, int x, int y, int width, int height, Long srcDc, int srcX,
                      int srcY, std::uint32_t rop) = 0;

  // kernel32. A mutex handle is a kernel handle, a Long like the others.
  virtual Long CreateMutexW(void* attributes, Long initialOwner, const char16_t* name) = 0;
  virtual std::uint32_t GetLastError() = 0;
  virtual Long GetVersionExA(OsVersionInfo* info) = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  [[noreturn]] virtual void ExitProcess(std::uint32_t exitCode) = 0;

  // msimg32
  virtual Long GradientFill(Long hdc, TriVertex* vertices, std::uint32_t vertexCount, void* mesh,
                            std::uint32_t meshCount, std::uint32_t mode) = 0;

  // shell32
  virtual std::intptr_t ShellExecuteA(Long hwnd, const char* operation, const char* file,
                                      const char* parameters, const char* directory,
                                      int showCommand) = 0;

  // mpr, and the password module of the 95/98/Me family. A module or entry point that cannot be
  // found fails the calling step (StepFailed).
  virtual Long PwdChangePasswordA(const char* regKeyName, Long ownerHwnd, Long reserved1,
                                  Long reserved2) = 0;
  virtual Long VerifyScreenSavePwd(Long hwnd) = 0;
};

// The binding in use.
Platform& Api();

// Ends the process at once, with exit code 0.
[[noreturn]] void EndProcess();

// Installs a binding for the lifetime of this object.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(Platform& platform);
  ~ScopedPlatform();
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  Platform* previous_;
};

}  // namespace orvane::inline platform
