#include "forms/win32/window.h"

#include <exception>
#include <utility>

#include "core/steps.h"
#include "forms/win32/screen.h"

namespace orvane::forms {
namespace {

void RegisterOnce(const wchar_t* className, UINT classStyle, HCURSOR cursor, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(instance, className, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = classStyle;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor =
      cursor != nullptr ? cursor : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
}

std::exception_ptr postponed;

void PostponeException(std::exception_ptr e) {
  if (!postponed) postponed = e;
}

}  // namespace

void RethrowPostponed() {
  if (postponed) std::rethrow_exception(std::exchange(postponed, nullptr));
}

Window::~Window() {
  DestroyWindowNow();
}

void Window::DestroyWindowNow() {
  if (hwnd_ != nullptr) {
    HWND hwnd = hwnd_;
    DestroyWindow(hwnd);
    hwnd_ = nullptr;
  }
}

void Window::CreateWindowFor(const Creation& c) {
  RegisterOnce(c.className, c.classStyle, c.cursor, &Window::Procedure);
  CreateWindowExW(c.exStyle, c.className, c.caption, c.style, c.x, c.y, c.width, c.height, c.parent,
                  nullptr, GetModuleHandleW(nullptr), this);
}

LRESULT Window::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return Default(msg, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_SETCURSOR && OverrideCursor() != nullptr) {
    // The application's mouse pointer (the hourglass) wins over every window's own cursor.
    SetCursor(static_cast<HCURSOR>(OverrideCursor()));
    return TRUE;
  }
  LRESULT result = 0;
  try {
    result = self->OnMessage(msg, wParam, lParam);
  } catch (const StepFailed&) {
    // A failing statement that its handler did not contain ends that handler, nothing more.
  } catch (...) {
    // Nothing may unwind through Windows' own frames: the exception waits until the message
    // loop that dispatched this message has control again.
    PostponeException(std::current_exception());
    result = DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

}  // namespace orvane::forms
