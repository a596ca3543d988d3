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
constexpr UINT kWmMadeChild = WM_APP + 0x102;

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

// The first window in sight from w on in the system's order of windows, w itself included.
HWND VisibleFrom(HWND w) {
  while (w != nullptr && !IsWindowVisible(w)) w = GetWindow(w, GW_HWNDNEXT);
  return w;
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

Form::Form(FormSettings settings)
    : SurfaceWindow(SurfaceSettings{settings.autoRedraw, settings.backColor}),
      Container(static_cast<SurfaceWindow&>(*this)),
      settings_(std::move(settings)) {}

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
  RECT outer{0, 0, Screen::TwipsToPixels(settings_.clientWidth, Axis::X),
             Screen::TwipsToPixels(settings_.clientHeight, Axis::Y)};
  AdjustWindowRectEx(&outer, style, FALSE, 0);

  Creation c;
  c.className = L"OrvaneForm";
  c.style = style;
  c.exStyle = settings_.topmost ? WS_EX_TOPMOST : 0;
  c.caption = settings_.caption.c_str();
  c.x = Screen::TwipsToPixels(settings_.left, Axis::X);
  c.y = Screen::TwipsToPixels(settings_.top, Axis::Y);
  c.width = outer.right - outer.left;
  c.height = outer.bottom - outer.top;
  c.parent = settings_.showInTaskbar ? nullptr : HiddenOwner();
  CreateSurfaceWindow(c);
  if (!exists()) return;
  if (settings_.icon != nullptr) {
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(settings_.icon));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(settings_.icon));
  }
  loaded_ = true;
  unloading_ = false;  // a form may be loaded again after an unload
  shown_ = false;
  ++loadedCount;
  CreateControls();
  Step([&] { OnLoad(); });
}

void Form::Show() {
  ShowAs(SW_SHOW);
  if (exists()) UpdateWindow(hwnd());
}

void Form::ShowAs(int command) {
  if (!loaded_) Load();
  if (!exists()) return;
  if (!shown_) {
    // The first showing gives the form its size, as far as its handlers know.
    shown_ = true;
    Step([&] { OnResize(); });
  }
  ShowWindow(hwnd(), command);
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

PixelArea Form::PlaceInPixels() const {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  // The real parent: for a popup made a child (the preview pane) GetParent names the owner.
  HWND parent = GetAncestor(hwnd(), GA_PARENT);
  if (parent != nullptr && (GetWindowLongW(hwnd(), GWL_STYLE) & WS_CHILD) != 0) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return PixelArea{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Form::SetPlaceInPixels(const PixelArea& p) {
  SetWindowPos(hwnd(), nullptr, p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

Single Form::Left() const {
  return Screen::PixelsToTwips(PlaceInPixels().left, Axis::X);
}
Single Form::Top() const {
  return Screen::PixelsToTwips(PlaceInPixels().top, Axis::Y);
}
Single Form::Width() const {
  return Screen::PixelsToTwips(PlaceInPixels().width, Axis::X);
}
Single Form::Height() const {
  return Screen::PixelsToTwips(PlaceInPixels().height, Axis::Y);
}

void Form::SetLeft(Single twips) {
  SetSideInTwips(&PixelArea::left, twips, Axis::X);
}
void Form::SetTop(Single twips) {
  SetSideInTwips(&PixelArea::top, twips, Axis::Y);
}
void Form::SetWidth(Single twips) {
  SetSideInTwips(&PixelArea::width, twips, Axis::X);
}
void Form::SetHeight(Single twips) {
  SetSideInTwips(&PixelArea::height, twips, Axis::Y);
}
void Form::Move(Single left, Single top) {
  PixelArea p = PlaceInPixels();
  p.left = Screen::TwipsToPixels(left, Axis::X);
  p.top = Screen::TwipsToPixels(top, Axis::Y);
  SetPlaceInPixels(p);
}

void Form::SetSideInTwips(Long PixelArea::*side, Single twips, Axis axis) {
  PixelArea p = PlaceInPixels();
  p.*side = Screen::TwipsToPixels(twips, axis);
  SetPlaceInPixels(p);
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

void Form::ConfirmOnTop() {
  if (VisibleFrom(GetWindow(hwnd(), GW_HWNDFIRST)) != hwnd()) return;
  HWND next = VisibleFrom(GetWindow(hwnd(), GW_HWNDNEXT));
  if (next != nullptr && (GetWindowLongW(next, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) return;
  // Not topmost for a moment, still in front of all that is in sight: the same order twice over.
  constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SetWindowPos(hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, kOrderOnly);
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, kOrderOnly);
}

bool Form::TopLevel() const {
  return GetAncestor(hwnd(), GA_PARENT) == GetDesktopWindow();
}

void Form::ReturnToTopLevel() {
  // Its owner stays, and with it the form stays out of the taskbar.
  if (!TopLevel()) SetParent(hwnd(), nullptr);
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
  if (surface().autoRedraw()) InvalidateRect(hwnd(), nullptr, FALSE);
}

void Form::OnChildKey(UINT msg, WPARAM wParam, LPARAM) {
  if (settings_.keyPreview) HandleKey(msg, wParam);
}

void Form::OnPlacementChanged(const WINDOWPOS& pos) {
  // The unload hides the window on its way out; that is no one hiding it.
  if (!loaded_ || unloading_ || !shown_) return;
  if ((pos.flags & SWP_HIDEWINDOW) != 0 || IsIconic(hwnd())) PostOnce(kWmHidden, hiddenPending_);
  // Its parent changed: SetParent moves the window once it has its new parent.
  if (!TopLevel()) PostOnce(kWmMadeChild, madeChildPending_);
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

void Form::OnSurfaceSized(bool) {
  if (shown_) Step([&] { OnResize(); });
}

LRESULT Form::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!ClickTracker::Tracks(msg)) return SurfaceWindow::OnMouse(msg, wParam, lParam);
  if (click_.OnMouse(hwnd(), msg, lParam)) Step([&] { OnClick(); });
  return 0;
}

LRESULT Form::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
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
    case kWmMadeChild:
      madeChildPending_ = false;
      if (loaded_ && !unloading_ && !TopLevel()) Step([&] { OnMadeChild(); });
      return 0;
    case WM_ACTIVATE:
      if (loaded_ && !unloading_) {
        if (LOWORD(wParam) != WA_INACTIVE) {
          Step([&] { OnActivate(); });
        } else {
          // Activation went elsewhere, to a window of this program's or another's: the queue
          // tells which.
          PostOnce(kWmForegroundLost, foregroundLostPending_);
        }
      }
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
  return SurfaceWindow::OnMessage(msg, wParam, lParam);
}

}  // namespace orvane::forms
