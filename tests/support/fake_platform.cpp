#include "fake_platform.h"

#include "call_line.h"

#include <cstring>
#include <sstream>

#include "startup/core/steps.h"

namespace orvane::testing {
std::vector<std::string> FakePlatform::CallsTo(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const auto& call : calls) {
    if (call.rfind(prefix, 0) == 0) matching.push_back(call);
  }
  return matching;
}

Long FakePlatform::FindWindowA(const char* className, const char* windowName) {
  calls.push_back(CallLine("FindWindowA", CallText(className), CallText(windowName)));
  return findWindow(windowName);
}

int FakePlatform::ShowCursor(Long show) {
  calls.push_back(CallLine("ShowCursor", show));
  cursorCount += show != 0 ? 1 : -1;
  return cursorCount;
}

Long FakePlatform::SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, void* pvParam,
                                         std::uint32_t winIni) {
  calls.push_back(CallLine("SystemParametersInfoA", action, static_cast<Long>(uiParam),
                           pvParam == nullptr ? "null" : "ptr", winIni));
  return 1;
}

Long FakePlatform::DrawAnimatedRects(Long hwnd, int idAni, const Rect* from, const Rect* to) {
  auto rect = [](const Rect* r) {
    std::ostringstream out;
    out << '(' << r->left << ' ' << r->top << ' ' << r->right << ' ' << r->bottom << ')';
    return out.str();
  };
  calls.push_back(CallLine("DrawAnimatedRects", hwnd, idAni, rect(from), rect(to)));
  return 1;
}

Long FakePlatform::GetWindowRect(Long hwnd, Rect* rect) {
  calls.push_back(CallLine("GetWindowRect", hwnd));
  return windowRect(hwnd, rect);
}

Long FakePlatform::IsWindow(Long hwnd) {
  calls.push_back(CallLine("IsWindow", hwnd));
  return isWindow(hwnd);
}

Long FakePlatform::GetWindowLongA(Long hwnd, int index) {
  calls.push_back(CallLine("GetWindowLongA", hwnd, index));
  return windowLong(hwnd);
}

Long FakePlatform::SetWindowLongA(Long hwnd, int index, Long value) {
  calls.push_back(CallLine("SetWindowLongA", hwnd, index, value));
  return 0;
}

Long FakePlatform::SetParent(Long child, Long newParent) {
  calls.push_back(CallLine("SetParent", child, newParent));
  return 0;
}

Long FakePlatform::PostMessageA(Long hwnd, std::uint32_t msg, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  calls.push_back(CallLine("PostMessageA", hwnd, msg, wParam, lParam));
  return 1;
}

Long FakePlatform::GetDesktopWindow() {
  calls.push_back("GetDesktopWindow()");
  return 0x10010;
}

Long FakePlatform::GetDC(Long hwnd) {
  calls.push_back(CallLine("GetDC", hwnd));
  return 0x2000 + hwnd;
}

Long FakePlatform::ReleaseDC(Long hwnd, Long hdc) {
  calls.push_back(CallLine("ReleaseDC", hwnd, hdc));
  return 1;
}

Long FakePlatform::GetCursorPos(Point* point) {
  calls.push_back("GetCursorPos()");
  if (cursorFails) return 0;
  *point = cursor;
  return 1;
}

Long FakePlatform::WindowFromPoint(Point point) {
  calls.push_back(CallLine("WindowFromPoint", point.x, point.y));
  return windowFromPoint(point);
}

Long FakePlatform::BitBlt(Long destDc, int x, int y, int width, int height, Long srcDc, int srcX,
                          int srcY, std::uint32_t rop) {
  calls.push_back(CallLine("BitBlt", destDc, x, y, width, height, srcDc, srcX, srcY, rop));
  return 1;
}

Long FakePlatform::GetVersionExA(OsVersionInfo* info) {
  calls.push_back(CallLine("GetVersionExA", info->dwOSVersionInfoSize));
  if (versionResult == 0) return 0;
  info->dwMajorVersion = nineX ? 4 : 10;
  info->dwMinorVersion = nineX ? 10 : 0;
  info->dwPlatformId = nineX ? 1 : 2;
  return versionResult;
}

void FakePlatform::Sleep(std::uint32_t milliseconds) {
  calls.push_back(CallLine("Sleep", milliseconds));
}

void FakePlatform::ExitProcess(std::uint32_t exitCode) {
  calls.push_back(CallLine("ExitProcess", exitCode));
  throw ProcessExited{exitCode};
}

Long FakePlatform::GradientFill(Long hdc, TriVertex* vertices, std::uint32_t vertexCount, void*,
                                std::uint32_t meshCount, std::uint32_t mode) {
  std::ostringstream v;
  for (std::uint32_t i = 0; i < vertexCount; ++i) {
    v << (i ? " " : "") << '[' << vertices[i].x << ',' << vertices[i].y << std::hex << " r"
      << vertices[i].Red << " g" << vertices[i].Green << " b" << vertices[i].Blue << std::dec
      << ']';
  }
  calls.push_back(CallLine("GradientFill", hdc, v.str(), meshCount, mode));
  return 1;
}

std::intptr_t FakePlatform::ShellExecuteA(Long hwnd, const char* operation, const char* file,
                                          const char* parameters, const char* directory,
                                          int showCommand) {
  calls.push_back(CallLine("ShellExecuteA", hwnd, CallText(operation), CallText(file),
                           CallText(parameters), CallText(directory), showCommand));
  return 42;
}

Long FakePlatform::PwdChangePasswordA(const char* regKeyName, Long ownerHwnd, Long reserved1,
                                      Long reserved2) {
  if (passwordModuleMissing) throw StepFailed{};
  calls.push_back(
      CallLine("PwdChangePasswordA", CallText(regKeyName), ownerHwnd, reserved1, reserved2));
  return 0;
}

Long FakePlatform::VerifyScreenSavePwd(Long hwnd) {
  if (passwordModuleMissing) throw StepFailed{};
  calls.push_back(CallLine("VerifyScreenSavePwd", hwnd));
  return passwordAnswer;
}

}  // namespace orvane::testing
