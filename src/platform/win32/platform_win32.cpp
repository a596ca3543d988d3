#include "platform/win32/platform_win32.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <string>

#include "core/steps.h"
#include "platform/win32/handles.h"

namespace orvane::inline platform {
namespace {

// Loads a module of the system directory by its full path, never through the DLL search path,
// so that a file of the same name beside the saver or in the current directory is not used.
HMODULE LoadSystemModule(const char* fileName) {
  char directory[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::string path = std::string(directory) + "\\" + fileName;
  return LoadLibraryA(path.c_str());
}

template <class Fn>
Fn SystemEntryPoint(const char* moduleName, const char* procName) {
  HMODULE module = LoadSystemModule(moduleName);
  if (module == nullptr) throw StepFailed{};
  FARPROC proc = GetProcAddress(module, procName);
  if (proc == nullptr) throw StepFailed{};
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
}

class Win32 final : public Platform {
 public:
  Long FindWindowA(const char* className, const char* windowName) override {
    return ToLong(::FindWindowA(className, windowName));
  }
  int ShowCursor(Long show) override { return ::ShowCursor(show); }
  Long SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, void* pvParam,
                             std::uint32_t winIni) override {
    return ::SystemParametersInfoA(action, uiParam, pvParam, winIni);
  }
  Long DrawAnimatedRects(Long hwnd, int idAni, const Rect* from, const Rect* to) override {
    const RECT f{from->left, from->top, from->right, from->bottom};
    const RECT t{to->left, to->top, to->right, to->bottom};
    return ::DrawAnimatedRects(FromLong<HWND>(hwnd), idAni, &f, &t);
  }
  Long GetWindowRect(Long hwnd, Rect* rect) override {
    RECT r{};
    const BOOL ok = ::GetWindowRect(FromLong<HWND>(hwnd), &r);
    if (ok) *rect = Rect{r.left, r.top, r.right, r.bottom};
    return ok;
  }
  Long IsWindow(Long hwnd) override { return ::IsWindow(FromLong<HWND>(hwnd)); }
  Long GetWindowLongA(Long hwnd, int index) override {
    return ::GetWindowLongA(FromLong<HWND>(hwnd), index);
  }
  Long SetWindowLongA(Long hwnd, int index, Long value) override {
    return ::SetWindowLongA(FromLong<HWND>(hwnd), index, value);
  }
  Long SetParent(Long child, Long newParent) override {
    return ToLong(::SetParent(FromLong<HWND>(child), FromLong<HWND>(newParent)));
  }
  Long PostMessageA(Long hwnd, std::uint32_t msg, std::uintptr_t wParam,
                    std::intptr_t lParam) override {
    return ::PostMessageA(FromLong<HWND>(hwnd), msg, wParam, lParam);
  }
  Long GetDesktopWindow() override { return ToLong(::GetDesktopWindow()); }
  Long GetDC(Long hwnd) override { return ToLong(::GetDC(FromLong<HWND>(hwnd))); }
  Long ReleaseDC(Long hwnd, Long hdc) override {
    return ::ReleaseDC(FromLong<HWND>(hwnd), FromLong<HDC>(hdc));
  }
  int GetSystemMetrics(int index) override { return ::GetSystemMetrics(index); }
  Long GetCursorPos(Point* point) override {
    POINT p{};
    const BOOL ok = ::GetCursorPos(&p);
    if (ok) *point = Point{p.x, p.y};
    return ok;
  }
  Long WindowFromPoint(Point point) override {
    return ToLong(::WindowFromPoint(POINT{point.x, point.y}));
  }
  Long BitBlt(Long destDc, int x, int y, int width, int height, Long srcDc, int srcX, int srcY,
              std::uint32_t rop) override {
    return ::BitBlt(FromLong<HDC>(destDc), x, y, width, height, FromLong<HDC>(srcDc), srcX, srcY,
                    rop);
  }
  Long CreateMutexW(void* attributes, Long initialOwner, const char16_t* name) override {
    return ToLong(::CreateMutexW(static_cast<LPSECURITY_ATTRIBUTES>(attributes), initialOwner,
                                 reinterpret_cast<LPCWSTR>(name)));
  }
  std::uint32_t GetLastError() override { return ::GetLastError(); }
  Long GetVersionExA(OsVersionInfo* info) override {
    return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(info));
  }
  void Sleep(std::uint32_t milliseconds) override { ::Sleep(milliseconds); }
  [[noreturn]] void ExitProcess(std::uint32_t exitCode) override { ::ExitProcess(exitCode); }
  Long GradientFill(Long hdc, TriVertex* vertices, std::uint32_t vertexCount, void* mesh,
                    std::uint32_t meshCount, std::uint32_t mode) override {
    static_assert(sizeof(TriVertex) == sizeof(TRIVERTEX));
    return ::GradientFill(FromLong<HDC>(hdc), reinterpret_cast<TRIVERTEX*>(vertices), vertexCount,
                          mesh, meshCount, mode);
  }
  std::intptr_t ShellExecuteA(Long hwnd, const char* operation, const char* file,
                              const char* parameters, const char* directory,
                              int showCommand) override {
    return reinterpret_cast<std::intptr_t>(
        ::ShellExecuteA(FromLong<HWND>(hwnd), operation, file, parameters, directory, showCommand));
  }
  Long PwdChangePasswordA(const char* regKeyName, Long ownerHwnd, Long reserved1,
                          Long reserved2) override {
    using Fn = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
    static const Fn change = SystemEntryPoint<Fn>("mpr.dll", "PwdChangePasswordA");
    return static_cast<Long>(change(regKeyName, FromLong<HWND>(ownerHwnd), reserved1, reserved2));
  }
  Long VerifyScreenSavePwd(Long hwnd) override {
    using Fn = BOOL(WINAPI*)(HWND);
    const Fn verify = SystemEntryPoint<Fn>("password.cpl", "VerifyScreenSavePwd");
    return verify(FromLong<HWND>(hwnd));
  }
};

}  // namespace

Platform& Win32Platform() {
  static Win32 platform;
  return platform;
}

}  // namespace orvane::inline platform
