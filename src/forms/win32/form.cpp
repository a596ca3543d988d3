#include "forms/win32/form.h"

#include <cmath>

#include "core/steps.h"
#include "forms/win32/screen.h"

namespace orvane::forms {
namespace {

int loadedCount = 0;

// What other programs do to a form reaches its handlers through the queue: the program that
// hid it gets its answer at once, whatever the handler then does (a password dialog).
constexpr UINT kWmHidden = WM_APP + 0x100;
constexpr UINT kWmForegroundLost = WM_APP + 0x101;

// A close request for the owner is none of the forms it owns: left alone, it would destroy
// itself and them with it (`taskkill` asks every top-level window of the process).
LRESULT CALLBACK OwnerProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) return 0;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Windows that stay out of the taskbar are owned by this hidden window.
HWND HiddenOwner() {
  static HWND owner = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OwnerProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvaneOwner";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           wc.hInstance, nullptr);
  }();
  return owner;
}

int Pixels(Single twips, Single twipsPerPixel) {
  return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

bool ForegroundIsThisThreads() {
  HWND foreground = GetForegroundWindow();
  return foreground != nullptr &&
         GetWindowThreadProcessId(foreground, nullptr) == GetCurrentThreadId();
}

int ShiftState() {
  return ((GetKeyState(VK_SHIFT) < 0) ? 1 : 0) | ((GetKeyState(VK_CONTROL) < 0) ? 2 : 0) |
         ((GetKeyState(VK_MENU) < 0) ? 4 : 0);
}

}  // namespace

Form::~Form() {
  if (loaded_) Forget();
}

int Form::LoadedCount() {
  return loadedCount;
}

void Form::Load() {
  if (loaded_) return;
  DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  if (settings_.border == BorderStyle::FixedSingle) {
    style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN | (settings_.controlBox ? WS_SYSMENU : 0);
  }
  RECT outer{0, 0, Pixels(settings_.clientWidth, Screen::TwipsPerPixelX()),
             Pixels(settings_.clientHeight, Screen::TwipsPerPixelY())};
  AdjustWindowRectEx(&outer, style, FALSE, 0);

  Creation c;
  c.className = L"OrvaneForm";
  c.style = style;
  c.caption = settings_.caption.c_str();
  c.x = Pixels(settings_.left, Screen::TwipsPerPixelX());
  c.y = Pixels(settings_.top, Screen::TwipsPerPixelY());
  c.width = outer.right - outer.left;
  c.height = outer.bottom - outer.top;
  c.parent = settings_.showInTaskbar ? nullptr : HiddenOwner();
  CreateWindowFor(c);
  if (!exists()) return;
  if (settings_.icon != nullptr) {
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(settings_.icon));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(settings_.icon));
  }
  RECT client{};
  GetClientRect(hwnd(), &client);
  surface_.OnSize(client.right, client.bottom);

  loaded_ = true;
  unloading_ = false;  // a form may be loaded again after an unload
  shown_ = false;
  ++loadedCount;
  CreateControls();
  Step([&] { OnLoad(); });
}

void Form::Show() {
  if (!loaded_) Load();
  if (!exists()) return;
  if (!shown_) {
    // The first showing gives the form its size, as far as its handlers know.
    shown_ = true;
    Step([&] { OnResize(); });
  }
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
}

void Form::ShowModal() {
  Show();
  MSG msg{};
  while (loaded_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    RethrowPostponed();
  }
}

void Form::Unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  Step([&] { OnUnload(); });
  Forget();
  DestroyWindowNow();
}

void Form::Forget() {
  if (!loaded_) return;
  loaded_ = false;
  --loadedCount;
  // Nothing of an unloaded form ticks on, however it went.
  StopTimers();
  // An unload inside a message sent from another thread (the session's end) comes while the
  // modal show waits for a message of its own: one wakes it to see that the form is gone.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

RECT Form::PlacementPixels() const {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  // The real parent: for a popup made a child (the preview pane) GetParent names the owner.
  HWND parent = GetAncestor(hwnd(), GA_PARENT);
  if (parent != nullptr && (GetWindowLongW(hwnd(), GWL_STYLE) & WS_CHILD) != 0) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

void Form::SetPlacementPixels(int x, int y, int width, int height) {
  SetWindowPos(hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

Single Form::Left() const {
  return static_cast<Single>(PlacementPixels().left) * Screen::TwipsPerPixelX();
}
Single Form::Top() const {
  return static_cast<Single>(PlacementPixels().top) * Screen::TwipsPerPixelY();
}
Single Form::Width() const {
  const RECT r = PlacementPixels();
  return static_cast<Single>(r.right - r.left) * Screen::TwipsPerPixelX();
}
Single Form::Height() const {
  const RECT r = PlacementPixels();
  return static_cast<Single>(r.bottom - r.top) * Screen::TwipsPerPixelY();
}

void Form::SetLeft(Single twips) {
  const RECT r = PlacementPixels();
  SetPlacementPixels(Pixels(twips, Screen::TwipsPerPixelX()), r.top, r.right - r.left,
                     r.bottom - r.top);
}
void Form::SetTop(Single twips) {
  const RECT r = PlacementPixels();
  SetPlacementPixels(r.left, Pixels(twips, Screen::TwipsPerPixelY()), r.right - r.left,
                     r.bottom - r.top);
}
void Form::SetWidth(Single twips) {
  const RECT r = PlacementPixels();
  SetPlacementPixels(r.left, r.top, Pixels(twips, Screen::TwipsPerPixelX()), r.bottom - r.top);
}
void Form::SetHeight(Single twips) {
  const RECT r = PlacementPixels();
  SetPlacementPixels(r.left, r.top, r.right - r.left, Pixels(twips, Screen::TwipsPerPixelY()));
}
void Form::Move(Single left, Single top) {
  const RECT r = PlacementPixels();
  SetPlacementPixels(Pixels(left, Screen::TwipsPerPixelX()), Pixels(top, Screen::TwipsPerPixelY()),
                     r.right - r.left, r.bottom - r.top);
}

Single Form::ScaleWidth() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  return static_cast<Single>(client.right);
}
Single Form::ScaleHeight() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  return static_cast<Single>(client.bottom);
}

void Form::SetWindowStateNormal() {
  if (IsIconic(hwnd()) || IsZoomed(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
}

void Form::Activate() {
  SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd());
}

void Form::DrawLine(Single x1, Single y1, Single x2, Single y2, COLORREF color) {
  HDC target = dc();
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(target, pen);
  MoveToEx(target, static_cast<int>(std::nearbyint(x1)), static_cast<int>(std::nearbyint(y1)),
           nullptr);
  LineTo(target, static_cast<int>(std::nearbyint(x2)), static_cast<int>(std::nearbyint(y2)));
  SelectObject(target, old);
  DeleteObject(pen);
  if (surface_.autoRedraw()) InvalidateRect(hwnd(), nullptr, FALSE);
}

int Form::ToPixelsX(Single value) const {
  return static_cast<int>(std::nearbyint(value));
}
int Form::ToPixelsY(Single value) const {
  return static_cast<int>(std::nearbyint(value));
}

void Form::OnChildKey(UINT msg, WPARAM wParam, LPARAM) {
  if (settings_.keyPreview) HandleKey(msg, wParam);
}

void Form::OnPlacementChanged(const WINDOWPOS& pos) {
  // The unload hides the window on its way out; that is no one hiding it.
  if (!loaded_ || unloading_ || !shown_) return;
  if ((pos.flags & SWP_HIDEWINDOW) != 0 || IsIconic(hwnd())) PostOnce(kWmHidden, hiddenPending_);
}

void Form::PostOnce(UINT msg, bool& pending) {
  if (!pending) pending = PostMessageW(hwnd(), msg, 0, 0) != FALSE;
}

void Form::HandleKey(UINT msg, WPARAM wParam) {
  if (msg == WM_CHAR) {
    Step([&] { OnKeyPress(static_cast<int>(wParam)); });
  } else {
    Step([&] { OnKeyDown(static_cast<int>(wParam), ShiftState()); });
  }
}

LRESULT Form::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      surface_.PaintWindow(hwnd(), &windowless());
      return 0;
    case WM_SETCURSOR:
      if (windowless().OnSetCursor(hwnd(), wParam, lParam)) return TRUE;
      break;
    case WM_SIZE:
      // Minimised, the window keeps its drawing for when it is restored.
      if (wParam != SIZE_MINIMIZED) surface_.OnSize(LOWORD(lParam), HIWORD(lParam));
      if (shown_) Step([&] { OnResize(); });
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = Default(msg, wParam, lParam);  // sends WM_SIZE and WM_MOVE
      OnPlacementChanged(*reinterpret_cast<const WINDOWPOS*>(lParam));
      return result;
    }
    case kWmHidden:
      // Told only while it lasts: shown again meanwhile, the form is in sight.
      hiddenPending_ = false;
      if (loaded_ && !unloading_ && (!IsWindowVisible(hwnd()) || IsIconic(hwnd()))) {
        Step([&] { OnHidden(); });
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && loaded_ && !unloading_) Step([&] { OnActivate(); });
      break;  // DefWindowProc gives the form the keyboard focus
    case WM_ACTIVATEAPP:
      // Activation went to another thread's window; this program's own dialogs are on its thread.
      if (wParam == FALSE && loaded_ && !unloading_)
        PostOnce(kWmForegroundLost, foregroundLostPending_);
      return 0;
    case kWmForegroundLost:
      // Told only while it lasts: one of this program's windows may have taken it back.
      foregroundLostPending_ = false;
      if (loaded_ && !unloading_ && !ForegroundIsThisThreads()) Step([&] { OnForegroundLost(); });
      return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
      HandleKey(msg, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      HandleKey(msg, wParam);
      break;  // Alt+F4 and the system menu keys still work
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
      if (windowless().OnMouse(hwnd(), msg, wParam, lParam)) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // The label or shape under the pointer takes the mouse before the form.
      if (windowless().OnMouse(hwnd(), msg, wParam, lParam)) return 0;
      if (click_.OnMouse(hwnd(), msg, lParam)) Step([&] { OnClick(); });
      return 0;
    case WM_CLOSE:
      // The system menu's Close and Alt+F4 arrive here too, through DefWindowProc.
      Step([&] { OnCloseRequest(); });
      return 0;
    case WM_QUERYENDSESSION: {
      bool mayEnd = true;
      Step([&] { mayEnd = OnSessionEnding(); });
      return mayEnd ? TRUE : FALSE;
    }
    case WM_ENDSESSION:
      // Only a session that really ends closes the form; another program may have refused.
      if (wParam != FALSE && loaded_) Step([&] { OnCloseRequest(); });
      return 0;
    case WM_DESTROY:
      // The parent destroyed the window (the preview's host closing): the form unloads too.
      if (loaded_ && !unloading_) {
        unloading_ = true;
        Step([&] { OnUnload(); });
        Forget();
        Step([&] { OnWindowLost(); });
      }
      return 0;
    default:
      break;
  }
  return Default(msg, wParam, lParam);
}

}  // namespace orvane::forms
