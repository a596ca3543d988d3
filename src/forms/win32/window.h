// The base of every form and control: one window, created and destroyed with the object, whose
// messages reach OnMessage.
#pragma once

#include <windows.h>

namespace orvane::forms {

// Rethrows an exception that a window procedure caught, once the dispatch has returned.
void RethrowPostponed();

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The toolkit's handles are typed (hwnd() an HWND, dc() an HDC); where the program's
  // procedures hand one to the platform seam, they convert it there (platform/win32/handles.h).
  HWND hwnd() const { return hwnd_; }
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
