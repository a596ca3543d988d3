// A scripted stand-in for Windows: answers every call as a test says, and through the recorder
// writes each one down in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/steps.h"
#include "platform/platform.h"
#include "recording_platform.h"

namespace orvane::testing {

// Thrown where the real process would have ended.
struct ProcessExited {
  std::uint32_t code = 0;
};

// The answers; each defaults to what an idle NT machine would say.
struct PlatformScript {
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
  std::function<void()> whilePasswordAsked = [] {};  // what happens while the dialog is up
  std::function<Long(Long hwnd)> windowLong = [](Long) { return 0; };
  std::function<Long(Long hwnd)> isWindow = [](Long hwnd) { return hwnd != 0 ? 1 : 0; };
  std::function<std::intptr_t(const char* file)> shellExecute = [](const char*) { return 42; };
  // The screen as GetSystemMetrics reports it: one 1024 x 768 monitor.
  std::function<int(int index)> systemMetrics = [](int index) {
    switch (index) {
      case kSmCxScreen:
      case kSmCxVirtualScreen:
        return 1024;
      case kSmCyScreen:
      case kSmCyVirtualScreen:
        return 768;
      case kSmCMonitors:
        return 1;
      default:
        return 0;
    }
  };
  Long mutexHandle = 0x3a8;  // what CreateMutexW returns; 0: it fails, as on 95/98/Me
  bool mutexExists = false;  // another process holds the named mutex already
};

// Answers every call from a script and writes nothing down.
class ScriptedPlatform : public Platform {
 public:
  explicit ScriptedPlatform(PlatformScript& script) : s_(&script) {}

  Long FindWindowA(const char*, const char* windowName) override {
    return s_->findWindow(windowName);
  }
  int ShowCursor(Long show) override { return s_->cursorCount += show != 0 ? 1 : -1; }
  Long SystemParametersInfoA(std::uint32_t, std::uint32_t, void*, std::uint32_t) override {
    return 1;
  }
  Long DrawAnimatedRects(Long, int, const Rect*, const Rect*) override { return 1; }
  Long GetWindowRect(Long hwnd, Rect* rect) override { return s_->windowRect(hwnd, rect); }
  Long IsWindow(Long hwnd) override { return s_->isWindow(hwnd); }
  Long GetWindowLongA(Long hwnd, int) override { return s_->windowLong(hwnd); }
  Long SetWindowLongA(Long, int, Long) override { return 0; }
  Long SetParent(Long, Long) override { return 0; }
  Long PostMessageA(Long, std::uint32_t, std::uintptr_t, std::intptr_t) override { return 1; }
  Long GetDesktopWindow() override { return 0x10010; }
  Long GetDC(Long hwnd) override { return 0x2000 + hwnd; }
  Long ReleaseDC(Long, Long) override { return 1; }
  int GetSystemMetrics(int index) override { return s_->systemMetrics(index); }
  Long GetCursorPos(Point* point) override {
    if (s_->cursorFails) return 0;
    *point = s_->cursor;
    return 1;
  }
  Long WindowFromPoint(Point point) override { return s_->windowFromPoint(point); }
  Long BitBlt(Long, int, int, int, int, Long, int, int, std::uint32_t) override { return 1; }
  Long CreateMutexW(void*, Long, const char16_t*) override {
    constexpr std::uint32_t kCallNotImplemented = 120;  // the 95/98/Me family's wide stubs
    lastError_ =
        s_->mutexHandle == 0 ? kCallNotImplemented : (s_->mutexExists ? kErrorAlreadyExists : 0);
    return s_->mutexHandle;
  }
  std::uint32_t GetLastError() override { return lastError_; }
  Long GetVersionExA(OsVersionInfo* info) override {
    if (s_->versionResult == 0) return 0;
    info->dwMajorVersion = s_->nineX ? 4 : 10;
    info->dwMinorVersion = s_->nineX ? 10 : 0;
    info->dwPlatformId = s_->nineX ? 1 : 2;
    return s_->versionResult;
  }
  void Sleep(std::uint32_t) override {}
  [[noreturn]] void ExitProcess(std::uint32_t exitCode) override { throw ProcessExited{exitCode}; }
  Long GradientFill(Long, TriVertex*, std::uint32_t, void*, std::uint32_t, std::uint32_t) override {
    return 1;
  }
  std::intptr_t ShellExecuteA(Long, const char*, const char* file, const char*, const char*,
                              int) override {
    return s_->shellExecute(file);
  }
  Long PwdChangePasswordA(const char*, Long, Long, Long) override {
    if (s_->passwordModuleMissing) throw StepFailed{};
    return 0;
  }
  Long VerifyScreenSavePwd(Long) override {
    if (s_->passwordModuleMissing) throw StepFailed{};
    s_->whilePasswordAsked();
    return s_->passwordAnswer;
  }

 private:
  PlatformScript* s_;
  std::uint32_t lastError_ = 0;
};

// The native tests' platform: the script's answers, every call written down.
class FakePlatform : public PlatformScript, public RecordingPlatform {
 public:
  FakePlatform() : RecordingPlatform(answers_) {}
  FakePlatform(const FakePlatform& other)
      : PlatformScript(other), RecordingPlatform(other), answers_(*this) {
    AnswerFrom(answers_);
  }
  FakePlatform& operator=(const FakePlatform&) = delete;

 private:
  ScriptedPlatform answers_{*this};
};

}  // namespace orvane::testing
