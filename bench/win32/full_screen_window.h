// Finds the window of another process that the tools wait for: the saver's, or the bare
// program's, shown and at least as wide as the screen.
#pragma once

#include <windows.h>

namespace orvane::bench {

struct WindowSearch {
  DWORD pid;
  HWND found;
};

inline BOOL CALLBACK TakeFullScreenWindow(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->pid || !IsWindowVisible(hwnd)) return TRUE;
  RECT r{};
  GetWindowRect(hwnd, &r);
  if (r.right - r.left < GetSystemMetrics(SM_CXSCREEN)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// The process's visible window at least as wide as the primary screen, or null while it has none.
inline HWND FullScreenWindowOf(DWORD pid) {
  WindowSearch search{pid, nullptr};
  EnumWindows(TakeFullScreenWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace orvane::bench
