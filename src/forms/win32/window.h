// The base of every form and control: one window, created and destroyed with the object, whose
// messages reach OnMessage.
#pragma once

#include <windows.h>

#include "core/numbers.h"

namespace orvane::forms {

// Rethrows an exception that a window procedure caught, once the dispatch has returned.
void RethrowPostponed();

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles are named by their type, in every class: hwnd() and dc() are the HWND and HDC that
  // the toolkit's own Win32 calls take; hWnd() and hDC() are the same handles as Longs, the form
  // in which the program's procedures pass them through the platform seam. Compound names keep
  // the spelling of what they return (containerHwnd() an HWND, ParenthWnd() a Long).
  HWND hwnd() const { return hwnd_; }
  Long hWnd() const { return static_cast<Long>(reinterpret_cast<INT_PTR>(hwnd_)); }
  bool exists() const { return hwnd_ != nullptr; }

  // Clears the handle once the window is gone, whoever destroyed it.
  void DestroyWindowNow();

 protected:
  struct Creation {
    const wchar_t* className = L"OrvaneWindow";
    UINT classStyle = CS_OWNDC | CS_DBLCLKS;
    HCURSOR cursor = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    const wchar_t* caption = L"";
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
  };
  void CreateWindowFor(const Creation& creation);

  virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

}  // namespace orvane::forms
