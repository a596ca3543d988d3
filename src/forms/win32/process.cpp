#include "forms/win32/process.h"

#include <windows.h>

#include "core/command_line.h"
#include "forms/win32/form.h"
#include "forms/win32/window.h"

namespace orvane::forms::Process {

std::u16string CommandText() {
  const wchar_t* line = GetCommandLineW();
  return ArgumentText(reinterpret_cast<const char16_t*>(line));
}

void DoEvents() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    RethrowPostponed();
  }
}

void ShowDrawing() {
  // A look for a message that no window is sent.
  MSG none{};
  PeekMessageW(&none, reinterpret_cast<HWND>(-1), WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE);
}

void RunUntilNoForms() {
  MSG msg{};
  while (Form::LoadedCount() > 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    RethrowPostponed();
  }
}

}  // namespace orvane::forms::Process
