#include "recording_platform.h"

#include <cstdlib>
#include <sstream>

#include "call_line.h"
#include "fake_platform.h"
#include "startup/platform/win32/platform_win32.h"

namespace orvane::testing {
namespace {

std::string RectText(const Rect* r) {
  if (r == nullptr) return "null";
  std::ostringstream out;
  out << '(' << r->left << ' ' << r->top << ' ' << r->right << ' ' << r->bottom << ')';
  return out.str();
}

Platform& Real() {
  return Win32Platform();
}

}  // namespace

std::vector<std::string> RecordingPlatform::CallsTo(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const auto& call : calls) {
    if (call.rfind(prefix, 0) == 0) matching.push_back(call);
  }
  return matching;
}

Long RecordingPlatform::FindWindowA(const char* className, const char* windowName) {
  calls.push_back(CallLine("FindWindowA", CallText(className), CallText(windowName)));
  return Real().FindWindowA(className, windowName);
}

int RecordingPlatform::ShowCursor(Long show) {
  calls.push_back(CallLine("ShowCursor", show));
  return Real().ShowCursor(show);
}

Long RecordingPlatform::SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam,
                                              void* pvParam, std::uint32_t winIni) {
  calls.push_back(CallLine("SystemParametersInfoA", action, static_cast<Long>(uiParam),
                           pvParam == nullptr ? "null" : "ptr", winIni));
  return Real().SystemParametersInfoA(action, uiParam, pvParam, winIni);
}

Long RecordingPlatform::DrawAnimatedRects(Long hwnd, int idAni, const Rect* from, const Rect* to) {
  calls.push_back(CallLine("DrawAnimatedRects", hwnd, idAni, RectText(from), RectText(to)));
  return Real().DrawAnimatedRects(hwnd, idAni, from, to);
}

Long RecordingPlatform::GetWindowRect(Long hwnd, Rect* rect) {
  calls.push_back(CallLine("GetWindowRect", hwnd));
  return Real().GetWindowRect(hwnd, rect);
}

Long RecordingPlatform::IsWindow(Long hwnd) {
  calls.push_back(CallLine("IsWindow", hwnd));
  return Real().IsWindow(hwnd);
}

Long RecordingPlatform::GetWindowLongA(Long hwnd, int index) {
  calls.push_back(CallLine("GetWindowLongA", hwnd, index));
  return Real().GetWindowLongA(hwnd, index);
}

Long RecordingPlatform::SetWindowLongA(Long hwnd, int index, Long value) {
  calls.push_back(CallLine("SetWindowLongA", hwnd, index, value));
  return Real().SetWindowLongA(hwnd, index, value);
}

Long RecordingPlatform::SetParent(Long child, Long newParent) {
  calls.push_back(CallLine("SetParent", child, newParent));
  return Real().SetParent(child, newParent);
}

Long RecordingPlatform::PostMessageA(Long hwnd, std::uint32_t msg, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  calls.push_back(CallLine("PostMessageA", hwnd, msg, wParam, lParam));
  return Real().PostMessageA(hwnd, msg, wParam, lParam);
}

Long RecordingPlatform::GetDesktopWindow() {
  calls.push_back("GetDesktopWindow()");
  return Real().GetDesktopWindow();
}

Long RecordingPlatform::GetDC(Long hwnd) {
  calls.push_back(CallLine("GetDC", hwnd));
  return Real().GetDC(hwnd);
}

Long RecordingPlatform::ReleaseDC(Long hwnd, Long hdc) {
  calls.push_back(CallLine("ReleaseDC", hwnd, hdc));
  return Real().ReleaseDC(hwnd, hdc);
}

Long RecordingPlatform::GetCursorPos(Point* point) {
  calls.push_back("GetCursorPos()");
  return Real().GetCursorPos(point);
}

Long RecordingPlatform::WindowFromPoint(Point point) {
  calls.push_back(CallLine("WindowFromPoint", point.x, point.y));
  return Real().WindowFromPoint(point);
}

Long RecordingPlatform::BitBlt(Long destDc, int x, int y, int width, int height, Long srcDc,
                               int srcX, int srcY, std::uint32_t rop) {
  calls.push_back(CallLine("BitBlt", destDc, x, y, width, height, srcDc, srcX, srcY, rop));
  return Real().BitBlt(destDc, x, y, width, height, srcDc, srcX, srcY, rop);
}

Long RecordingPlatform::GetVersionExA(OsVersionInfo* info) {
  calls.push_back(CallLine("GetVersionExA", info->dwOSVersionInfoSize));
  return Real().GetVersionExA(info);
}

void RecordingPlatform::Sleep(std::uint32_t milliseconds) {
  calls.push_back(CallLine("Sleep", milliseconds));
  Real().Sleep(milliseconds);
}

void RecordingPlatform::ExitProcess(std::uint32_t exitCode) {
  calls.push_back(CallLine("ExitProcess", exitCode));
  if (exitThrows) throw ProcessExited{exitCode};
  Real().ExitProcess(exitCode);
  std::abort();  // never reached: Windows does not return from ExitProcess
}

Long RecordingPlatform::GradientFill(Long hdc, TriVertex* vertices, std::uint32_t vertexCount,
                                     void* mesh, std::uint32_t meshCount, std::uint32_t mode) {
  calls.push_back(CallLine("GradientFill", hdc, vertexCount, meshCount, mode));
  return Real().GradientFill(hdc, vertices, vertexCount, mesh, meshCount, mode);
}

std::intptr_t RecordingPlatform::ShellExecuteA(Long hwnd, const char* operation, const char* file,
                                               const char* parameters, const char* directory,
                                               int showCommand) {
  calls.push_back(CallLine("ShellExecuteA", hwnd, CallText(operation), CallText(file),
                           CallText(parameters), CallText(directory), showCommand));
  if (shellExecute) return shellExecute(file);
  return Real().ShellExecuteA(hwnd, operation, file, parameters, directory, showCommand);
}

Long RecordingPlatform::PwdChangePasswordA(const char* regKeyName, Long ownerHwnd, Long reserved1,
                                           Long reserved2) {
  calls.push_back(
      CallLine("PwdChangePasswordA", CallText(regKeyName), ownerHwnd, reserved1, reserved2));
  return Real().PwdChangePasswordA(regKeyName, ownerHwnd, reserved1, reserved2);
}

Long RecordingPlatform::VerifyScreenSavePwd(Long hwnd) {
  calls.push_back(CallLine("VerifyScreenSavePwd", hwnd));
  return Real().VerifyScreenSavePwd(hwnd);
}

}  // namespace orvane::testing
