// The one recorder of the test platforms: every call is written down as one line, e.g.
// "ShowCursor(0)" or "PostMessageA(1234, 16, 0, 0)", and passed on to a platform that answers
// it: scripted answers natively, the real binding under Wine. A new call of the seam is one
// method here and one answer in the scripted platform.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "call_line.h"
#include "platform/platform.h"

namespace orvane::testing {

class RecordingPlatform : public Platform {
 public:
  // standIn answers the two calls that a test program cannot let through to Windows: the shell
  // (it would start a browser) and ExitProcess (it would end the tests).
  explicit RecordingPlatform(Platform& answers) : RecordingPlatform(answers, answers) {}
  RecordingPlatform(Platform& answers, Platform& standIn)
      : answers_(&answers), standIn_(&standIn) {}

  std::vector<std::string> calls;

  // Every call whose line starts with the prefix.
  std::vector<std::string> CallsTo(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const auto& call : calls) {
      if (call.rfind(prefix, 0) == 0) matching.push_back(call);
    }
    return matching;
  }

  Long FindWindowA(const char* className, const char* windowName) override {
    return Pass(&Platform::FindWindowA,
                CallLine("FindWindowA", CallText(className), CallText(windowName)), className,
                windowName);
  }
  int ShowCursor(Long show) override {
    return Pass(&Platform::ShowCursor, CallLine("ShowCursor", show), show);
  }
  Long SystemParametersInfoA(std::uint32_t action, std::uint32_t uiParam, void* pvParam,
                             std::uint32_t winIni) override {
    return Pass(&Platform::SystemParametersInfoA,
                CallLine("SystemParametersInfoA", action, static_cast<Long>(uiParam),
                         pvParam == nullptr ? "null" : "ptr", winIni),
                action, uiParam, pvParam, winIni);
  }
  Long DrawAnimatedRects(Long hwnd, int idAni, const Rect* from, const Rect* to) override {
    return Pass(&Platform::DrawAnimatedRects,
                CallLine("DrawAnimatedRects", hwnd, idAni, RectText(from), RectText(to)), hwnd,
                idAni, from, to);
  }
  Long GetWindowRect(Long hwnd, Rect* rect) override {
    return Pass(&Platform::GetWindowRect, CallLine("GetWindowRect", hwnd), hwnd, rect);
  }
  Long IsWindow(Long hwnd) override {
    return Pass(&Platform::IsWindow, CallLine("IsWindow", hwnd), hwnd);
  }
  Long GetWindowLongA(Long hwnd, int index) override {
    return Pass(&Platform::GetWindowLongA, CallLine("GetWindowLongA", hwnd, index), hwnd, index);
  }
  Long SetWindowLongA(Long hwnd, int index, Long value) override {
    return Pass(&Platform::SetWindowLongA, CallLine("SetWindowLongA", hwnd, index, value), hwnd,
                index, value);
  }
  Long SetParent(Long child, Long newParent) override {
    return Pass(&Platform::SetParent, CallLine("SetParent", child, newParent), child, newParent);
  }
  Long PostMessageA(Long hwnd, std::uint32_t msg, std::uintptr_t wParam,
                    std::intptr_t lParam) override {
    return Pass(&Platform::PostMessageA, CallLine("PostMessageA", hwnd, msg, wParam, lParam), hwnd,
                msg, wParam, lParam);
  }
  Long GetDesktopWindow() override {
    return Pass(&Platform::GetDesktopWindow, "GetDesktopWindow()");
  }
  Long GetDC(Long hwnd) override { return Pass(&Platform::GetDC, CallLine("GetDC", hwnd), hwnd); }
  Long ReleaseDC(Long hwnd, Long hdc) override {
    return Pass(&Platform::ReleaseDC, CallLine("ReleaseDC", hwnd, hdc), hwnd, hdc);
  }
  int GetSystemMetrics(int index) override {
    return Pass(&Platform::GetSystemMetrics, CallLine("GetSystemMetrics", index), index);
  }
  Long GetCursorPos(Point* point) override {
    return Pass(&Platform::GetCursorPos, "GetCursorPos()", point);
  }
  Long WindowFromPoint(Point point) override {
    return Pass(&Platform::WindowFromPoint, CallLine("WindowFromPoint", point.x, point.y), point);
  }
  Long BitBlt(Long destDc, int x, int y, int width, int height, Long srcDc, int srcX, int srcY,
              std::uint32_t rop) override {
    return Pass(&Platform::BitBlt,
                CallLine("BitBlt", destDc, x, y, width, height, srcDc, srcX, srcY, rop), destDc, x,
                y, width, height, srcDc, srcX, srcY, rop);
  }
  Long CreateMutexW(void* attributes, Long initialOwner, const char16_t* name) override {
    // The call is made before it is written down: writing may touch the thread's last error.
    const Long handle = answers_->CreateMutexW(attributes, initialOwner, name);
    lastError_ = answers_->GetLastError();
    calls.push_back(CallLine("CreateMutexW", attributes == nullptr ? "null" : "ptr", initialOwner,
                             WideText(name)));
    return handle;
  }
  std::uint32_t GetLastError() override {
    calls.push_back("GetLastError()");
    return lastError_;
  }
  Long GetVersionExA(OsVersionInfo* info) override {
    return Pass(&Platform::GetVersionExA, CallLine("GetVersionExA", info->dwOSVersionInfoSize),
                info);
  }
  void Sleep(std::uint32_t milliseconds) override {
    calls.push_back(CallLine("Sleep", milliseconds));
    answers_->Sleep(milliseconds);
  }
  [[noreturn]] void ExitProcess(std::uint32_t exitCode) override {
    calls.push_back(CallLine("ExitProcess", exitCode));
    standIn_->ExitProcess(exitCode);
    std::abort();  // never reached: no binding returns from ExitProcess
  }
  Long GradientFill(Long hdc, TriVertex* vertices, std::uint32_t vertexCount, void* mesh,
                    std::uint32_t meshCount, std::uint32_t mode) override {
    return Pass(&Platform::GradientFill,
                CallLine("GradientFill", hdc, VerticesText(vertices, vertexCount), meshCount, mode),
                hdc, vertices, vertexCount, mesh, meshCount, mode);
  }
  std::intptr_t ShellExecuteA(Long hwnd, const char* operation, const char* file,
                              const char* parameters, const char* directory,
                              int showCommand) override {
    calls.push_back(CallLine("ShellExecuteA", hwnd, CallText(operation), CallText(file),
                             CallText(parameters), CallText(directory), showCommand));
    return standIn_->ShellExecuteA(hwnd, operation, file, parameters, directory, showCommand);
  }
  Long PwdChangePasswordA(const char* regKeyName, Long ownerHwnd, Long reserved1,
                          Long reserved2) override {
    return Pass(
        &Platform::PwdChangePasswordA,
        CallLine("PwdChangePasswordA", CallText(regKeyName), ownerHwnd, reserved1, reserved2),
        regKeyName, ownerHwnd, reserved1, reserved2);
  }
  Long VerifyScreenSavePwd(Long hwnd) override {
    return Pass(&Platform::VerifyScreenSavePwd, CallLine("VerifyScreenSavePwd", hwnd), hwnd);
  }

 protected:
  // Writes the call down, then has the answering platform answer it.
  template <class R, class... Params, class... Args>
  R Pass(R (Platform::*call)(Params...), std::string line, Args&&... args) {
    calls.push_back(std::move(line));
    return (answers_->*call)(std::forward<Args>(args)...);
  }

  // For copies of an object that holds its own answers.
  void AnswerFrom(Platform& answers) { answers_ = standIn_ = &answers; }

 private:
  // Texts of the seam's wide calls are ASCII.
  static std::string WideText(const char16_t* s) {
    if (s == nullptr) return "null";
    std::string text;
    for (; *s != 0; ++s) text += static_cast<char>(*s);
    return text;
  }
  static std::string RectText(const Rect* r) {
    if (r == nullptr) return "null";
    std::ostringstream out;
    out << '(' << r->left << ' ' << r->top << ' ' << r->right << ' ' << r->bottom << ')';
    return out.str();
  }
  // "[x,y rRRRR gGGGG bBBBB] ...", the colours in hex.
  static std::string VerticesText(const TriVertex* vertices, std::uint32_t count) {
    std::ostringstream out;
    for (std::uint32_t i = 0; i < count; ++i) {
      out << (i ? " " : "") << '[' << vertices[i].x << ',' << vertices[i].y << std::hex << " r"
          << vertices[i].Red << " g" << vertices[i].Green << " b" << vertices[i].Blue << std::dec
          << ']';
    }
    return out.str();
  }

  Platform* answers_;
  Platform* standIn_;
  std::uint32_t lastError_ = 0;  // as the last call left it, read before anything else ran
};

}  // namespace orvane::testing
