// Plays the other programs around Orvane.scr in the end-to-end cases:
//
//   e2e_host window "<title>" <seconds> [normal|foreground|notification|popup]
//     a visible top-level window with exactly that (ANSI) title, kept for the given seconds:
//     shown normally, or also made the foreground window (SetForegroundWindow, as a program
//     that starts or a dialog does), or shown as a notification is (topmost, without taking
//     activation), or as a plain popup (white, 400 x 200 in the middle of the primary monitor,
//     not topmost, shown on top without taking activation). Prints
//     {"event":"window","hwnd":N,"pid":N,"foreground":B,"rect":[l,t,r,b]} once it is shown, B
//     telling whether it is the foreground window then.
//   e2e_host preview <width> <height> <path-to-Orvane.scr> [close|destroy|exit]
//     the display settings' preview: a borderless child host window of width x height inside
//     a top-level frame, and Orvane.scr started with /p <host hwnd as unsigned decimal>. Prints
//     one JSON line when the child titled "Preview Window" has settled (or did not come), then
//     ends the host by WM_CLOSE (close, the default) or DestroyWindow (destroy) and prints one
//     more line saying whether Orvane.scr ended, and with which exit code; or (exit) ends its
//     own process at once, its windows left as they are, as a host that crashes does.
//   e2e_host exec <program> <command line> [seconds]
//     starts program with exactly that command line (CreateProcessW: quotes, tabs and non-ASCII
//     text reach it untouched), prints {"event":"started","pid":N}, waits for its end (20 s by
//     default; then it is terminated) and prints {"event":"ended","ended":B,"exit_code":N}.
//   e2e_host twice <program> <command line> [seconds]
//     starts program twice, back to back, with exactly that command line, and prints
//     {"event":"started","pids":[N,N],"apart_ms":X}; then waits (20 s by default) for the first
//     of the two to end and prints {"event":"first_ended","which":0|1|null,"exit_code":N|null,
//     "ms":N,"other_running":B}, ms counted from the second start. The other is left running.
//   e2e_host close "<title>" close|sysclose|endsession [seconds]
//     asks the top-level window with that title to close as others do: WM_CLOSE posted (what
//     taskkill without /f does), the system menu's Close posted, or the session's end sent
//     (WM_QUERYENDSESSION, then WM_ENDSESSION with the answer). Waits for the window's process
//     to end (10 s by default) and prints {"event":"close","found":B,"pid":N,"answer":N|null,
//     "ended":B,"ms":N,"exit_code":N|null}, ms counted from the request.
//   e2e_host hide "<title>" hide|minimize [seconds]
//     hides (ShowWindow SW_HIDE) or minimises (SW_MINIMIZE) the top-level window with that title,
//     as another program may; then waits and reports as close does, with "event":"hide".
//   e2e_host reparent "<title>" [seconds]
//     shows a window of its own without taking activation and makes the top-level window with
//     that title its child (SetParent), as another program may; then waits, dispatching its own
//     messages, and reports as close does, with "event":"reparent" and "child":B, whether the
//     window was its child once SetParent returned.
//   e2e_host desktop
//     {"event":"desktop","hwnd":N}: the desktop window's handle (GetDesktopWindow).
//   e2e_host hold <path> <seconds>
//     keeps the file mapped as an executable image (SEC_IMAGE), as the system keeps a running
//     program's, which it then does not delete, for the given seconds: prints
//     {"event":"hold","held":B} once it has it, then {"event":"released","present":B} as it lets
//     go, B telling whether the file was still there.
//   e2e_host screen-saving [on|off]
//     {"event":"screen-saving","active":B}: SPI_GETSCREENSAVEACTIVE, after setting it if asked.
//     Wine keeps the value a process has read once: read it in a program of its own.
//   e2e_host geometry "<title>"
//     {"event":"geometry","found":B,"pid":N,"window":[l,t,r,b],"client":[x,y,w,h],"dpi":N,
//      "screen":[w,h],"virtual":[x,y,w,h],"monitors":[[l,t,r,b,primary],...],
//      "children":[[l,t,w,h],...]}: the window's rectangle, its client area on the screen,
//     the screen as the program sees it, and the child windows' places in the client area.
//
// Exit code 0, or 2 for a command line it does not understand.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr char kHostClass[] = "OrvaneE2EHost";
constexpr DWORD kChildTimeoutMs = 15000;
constexpr DWORD kSettledMs = 300;
constexpr DWORD kSettleLimitMs = 5000;
constexpr DWORD kEndTimeoutMs = 10000;

LRESULT CALLBACK HostProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterHostClass() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProcedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kHostClass;
  RegisterClassA(&wc);
}

HWND CreateHost(const char* title, int clientWidth, int clientHeight) {
  RegisterHostClass();
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRect(&frame, style, FALSE);
  HWND hwnd = CreateWindowExA(0, kHostClass, title, style, 40, 40, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  if (hwnd != nullptr) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

// The display settings' little monitor: a borderless child window of exactly the client size
// given, inside a top-level frame. Its window rectangle is its client area, as the real one's.
HWND CreatePreviewHost(int width, int height) {
  HWND frame = CreateHost("Display Properties", width + 80, height + 80);
  if (frame == nullptr) return nullptr;
  return CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, width,
                         height, frame, nullptr, GetModuleHandleA(nullptr), nullptr);
}

unsigned long HandleNumber(HWND hwnd) {
  return static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd));
}

// Dispatches this thread's messages until done() holds or ms have passed; wakes also when
// process (if given) ends. Returns whether done() held.
template <typename Done>
bool PumpUntil(DWORD ms, Done done, HANDLE process = nullptr) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return false;
    const DWORD slice = ms - elapsed < 10 ? ms - elapsed : 10;
    MsgWaitForMultipleObjects(process != nullptr ? 1 : 0, &process, FALSE, slice, QS_ALLINPUT);
  }
}

void PrintLine(const std::string& json) {
  std::fputs(json.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

// A JSON array, item by item.
class JsonList {
 public:
  void Add(const std::string& item) {
    if (!text_.empty()) text_ += ',';
    text_ += item;
  }
  std::string Text() const { return "[" + text_ + "]"; }

 private:
  std::string text_;
};

std::string Numbers(std::initializer_list<long> values) {
  JsonList list;
  for (long v : values) list.Add(std::to_string(v));
  return list.Text();
}

int Usage() {
  std::fputs(
      "usage: e2e_host window <title> <seconds> [normal|foreground|notification|popup]\n"
      "       e2e_host preview <width> <height> <path-to-Orvane.scr> [close|destroy|exit]\n"
      "       e2e_host exec <program> <command line> [seconds]\n"
      "       e2e_host twice <program> <command line> [seconds]\n"
      "       e2e_host close <title> close|sysclose|endsession [seconds]\n"
      "       e2e_host hide <title> hide|minimize [seconds]\n"
      "       e2e_host geometry <title>\n"
      "       e2e_host reparent <title> [seconds]\n"
      "       e2e_host hold <path> <seconds>\n"
      "       e2e_host desktop\n"
      "       e2e_host screen-saving [on|off]\n",
      stderr);
  return 2;
}

// A small topmost window in a corner that never takes activation, as notifications are.
HWND CreateNotification(const char* title) {
  HWND hwnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kHostClass,
                              title, WS_POPUP | WS_BORDER, 700, 600, 300, 120, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (hwnd != nullptr) {
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

// A plain popup of another program in the middle of the primary monitor: not topmost, put on top
// of the others without taking activation, as a program's tooltip or splash may be.
HWND CreatePopup(const char* title) {
  constexpr int kWidth = 400, kHeight = 200;
  HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, kHostClass, title, WS_POPUP,
                              (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, kWidth, kHeight,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (hwnd != nullptr) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

int RunWindow(const char* title, int seconds, const std::string& how) {
  HWND hwnd = nullptr;
  if (how == "notification" || how == "popup") {
    RegisterHostClass();
    hwnd = how == "popup" ? CreatePopup(title) : CreateNotification(title);
  } else {
    hwnd = CreateHost(title, 320, 200);
    if (hwnd != nullptr && how == "foreground") SetForegroundWindow(hwnd);
  }
  if (hwnd == nullptr) return 1;
  RECT r{};
  GetWindowRect(hwnd, &r);
  PrintLine("{\"event\":\"window\",\"hwnd\":" + std::to_string(HandleNumber(hwnd)) +
            ",\"pid\":" + std::to_string(GetCurrentProcessId()) +
            ",\"foreground\":" + Bool(GetForegroundWindow() == hwnd) +
            ",\"rect\":" + Numbers({r.left, r.top, r.right, r.bottom}) + "}");
  PumpUntil(static_cast<DWORD>(seconds) * 1000, [] { return false; });
  DestroyWindow(hwnd);
  return 0;
}

struct ChildState {
  DWORD style = 0;
  RECT rect{};  // relative to the host's client area
  bool operator==(const ChildState& o) const {
    return style == o.style && EqualRect(&rect, &o.rect);
  }
};

ChildState ReadChild(HWND host, HWND child) {
  ChildState s;
  s.style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
  GetWindowRect(child, &s.rect);
  MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&s.rect), 2);
  return s;
}

int RunPreview(int width, int height, const char* scrPath, const std::string& ending) {
  const bool destroy = ending == "destroy";
  HWND host = CreatePreviewHost(width, height);
  if (host == nullptr) return 1;

  std::string commandLine =
      std::string("\"") + scrPath + "\" /p " + std::to_string(HandleNumber(host));
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi)) {
    PrintLine("{\"event\":\"preview\",\"started\":false,\"error\":" +
              std::to_string(GetLastError()) + "}");
    DestroyWindow(host);
    return 1;
  }
  CloseHandle(pi.hThread);
  auto ended = [&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; };

  HWND child = nullptr;
  PumpUntil(
      kChildTimeoutMs,
      [&] {
        child = FindWindowExA(host, nullptr, nullptr, "Preview Window");
        return child != nullptr || ended();
      },
      pi.hProcess);

  std::string line =
      "{\"event\":\"preview\",\"started\":true,\"host\":" + std::to_string(HandleNumber(host)) +
      ",\"pid\":" + std::to_string(pi.dwProcessId) + ",\"found\":" + Bool(child != nullptr);
  if (child != nullptr) {
    // The pane moves in a few steps (style, parent, size, shown last): report it once it is
    // shown and holds still; on a busy machine a step can come long after the one before.
    ChildState last = ReadChild(host, child);
    DWORD stableSince = GetTickCount();
    PumpUntil(kSettleLimitMs, [&] {
      ChildState now = ReadChild(host, child);
      if (!(now == last)) {
        last = now;
        stableSince = GetTickCount();
      }
      const bool shown = (last.style & WS_VISIBLE) != 0;
      return (shown && GetTickCount() - stableSince >= kSettledMs) || !IsWindow(child);
    });
    char style[16];
    std::snprintf(style, sizeof(style), "0x%08lX", static_cast<unsigned long>(last.style));
    RECT client{};
    GetClientRect(host, &client);
    line += ",\"hwnd\":" + std::to_string(HandleNumber(child)) + ",\"style\":\"" + style +
            "\",\"ws_child\":" + Bool((last.style & WS_CHILD) != 0) +
            ",\"visible\":" + Bool((last.style & WS_VISIBLE) != 0) +
            ",\"parent_is_host\":" + Bool(GetAncestor(child, GA_PARENT) == host) +
            ",\"left\":" + std::to_string(last.rect.left) +
            ",\"top\":" + std::to_string(last.rect.top) +
            ",\"right\":" + std::to_string(last.rect.right) +
            ",\"bottom\":" + std::to_string(last.rect.bottom) +
            ",\"client_width\":" + std::to_string(client.right) +
            ",\"client_height\":" + std::to_string(client.bottom);
  }
  PrintLine(line + ",\"ended_already\":" + Bool(ended()) + "}");
  if (ending == "exit") ExitProcess(0);

  if (IsWindow(host)) {
    if (destroy) {
      DestroyWindow(host);
    } else {
      PostMessageA(host, WM_CLOSE, 0, 0);  // DefWindowProc destroys it
    }
  }
  const bool endedInTime = PumpUntil(kEndTimeoutMs, ended, pi.hProcess);
  DWORD exitCode = 0;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  PrintLine(std::string("{\"event\":\"closed\",\"how\":\"") + (destroy ? "destroy" : "close") +
            "\",\"ended\":" + Bool(endedInTime) +
            ",\"exit_code\":" + (endedInTime ? std::to_string(exitCode) : "null") + "}");
  if (!endedInTime) TerminateProcess(pi.hProcess, 1);  // leave nothing behind
  CloseHandle(pi.hProcess);
  return 0;
}

int RunExact(const wchar_t* program, const wchar_t* commandLine, int seconds) {
  std::wstring line = commandLine;  // CreateProcessW may write into it
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    PrintLine("{\"event\":\"started\",\"started\":false,\"error\":" +
              std::to_string(GetLastError()) + "}");
    return 1;
  }
  CloseHandle(pi.hThread);
  PrintLine("{\"event\":\"started\",\"started\":true,\"pid\":" + std::to_string(pi.dwProcessId) +
            "}");
  const bool ended =
      WaitForSingleObject(pi.hProcess, static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0;
  DWORD exitCode = 0;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  PrintLine("{\"event\":\"ended\",\"ended\":" + Bool(ended) +
            ",\"exit_code\":" + (ended ? std::to_string(exitCode) : "null") + "}");
  if (!ended) TerminateProcess(pi.hProcess, 1);  // leave nothing behind
  CloseHandle(pi.hProcess);
  return 0;
}

double MillisecondsSince(const LARGE_INTEGER& from) {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

int RunTwice(const wchar_t* program, const wchar_t* commandLine, int seconds) {
  PROCESS_INFORMATION pi[2]{};
  LARGE_INTEGER first{}, second{};
  for (int i = 0; i < 2; ++i) {
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    QueryPerformanceCounter(i == 0 ? &first : &second);
    if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi[i])) {
      PrintLine("{\"event\":\"started\",\"started\":false,\"error\":" +
                std::to_string(GetLastError()) + "}");
      return 1;
    }
    CloseHandle(pi[i].hThread);
  }
  char apart[32];
  std::snprintf(apart, sizeof(apart), "%.1f", MillisecondsSince(first) - MillisecondsSince(second));
  PrintLine("{\"event\":\"started\",\"started\":true,\"pids\":" +
            Numbers({static_cast<long>(pi[0].dwProcessId), static_cast<long>(pi[1].dwProcessId)}) +
            ",\"apart_ms\":" + apart + "}");
  const HANDLE processes[2] = {pi[0].hProcess, pi[1].hProcess};
  const DWORD waited =
      WaitForMultipleObjects(2, processes, FALSE, static_cast<DWORD>(seconds) * 1000);
  const long ms = static_cast<long>(MillisecondsSince(second));
  std::string line = "{\"event\":\"first_ended\",\"which\":";
  if (waited == WAIT_OBJECT_0 || waited == WAIT_OBJECT_0 + 1) {
    const int which = static_cast<int>(waited - WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(processes[which], &exitCode);
    const bool otherRunning = WaitForSingleObject(processes[1 - which], 0) == WAIT_TIMEOUT;
    line += std::to_string(which) + ",\"exit_code\":" + std::to_string(exitCode) +
            ",\"ms\":" + std::to_string(ms) + ",\"other_running\":" + Bool(otherRunning) + "}";
  } else {
    line += "null,\"exit_code\":null,\"ms\":" + std::to_string(ms) + ",\"other_running\":true}";
  }
  PrintLine(line);
  CloseHandle(processes[0]);
  CloseHandle(processes[1]);
  return 0;
}

HWND WaitForWindow(const char* title, DWORD ms) {
  HWND hwnd = nullptr;
  PumpUntil(ms, [&] { return (hwnd = FindWindowA(nullptr, title)) != nullptr; });
  return hwnd;
}

// Does what `how` names to the top-level window titled title, waits for the window's process to
// end and prints what came of it; ms counted from the request.
int RunOnWindow(const char* event, const char* title, const std::string& how, int seconds) {
  HWND hwnd = WaitForWindow(title, kChildTimeoutMs);
  if (hwnd == nullptr) {
    PrintLine(std::string("{\"event\":\"") + event + "\",\"found\":false}");
    return 0;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
  const DWORD start = GetTickCount();
  std::string answer = "null";
  if (how == "close") {
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  } else if (how == "sysclose") {
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (how == "hide") {
    ShowWindow(hwnd, SW_HIDE);
  } else if (how == "minimize") {
    ShowWindow(hwnd, SW_MINIMIZE);
  } else {
    DWORD_PTR result = 0;
    const bool replied = SendMessageTimeoutA(hwnd, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
                                             kEndTimeoutMs, &result) != 0;
    answer = replied ? std::to_string(result) : "null";
    SendMessageTimeoutA(hwnd, WM_ENDSESSION, replied && result != 0, 0, SMTO_NORMAL, kEndTimeoutMs,
                        &result);
  }
  const bool ended =
      process != nullptr &&
      WaitForSingleObject(process, static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0;
  const DWORD ms = GetTickCount() - start;
  DWORD exitCode = 0;
  if (ended) GetExitCodeProcess(process, &exitCode);
  if (process != nullptr) CloseHandle(process);
  PrintLine(std::string("{\"event\":\"") + event +
            "\",\"found\":true,\"pid\":" + std::to_string(pid) + ",\"answer\":" + answer +
            ",\"ended\":" + Bool(ended) + ",\"ms\":" + std::to_string(ms) +
            ",\"exit_code\":" + (ended ? std::to_string(exitCode) : "null") + "}");
  return 0;
}

// Makes the top-level window titled title a child of a window of this program's own, shown
// without taking activation, then waits for the window's process to end while it serves its own
// window (the child's comings and goings reach it); ms counted from the SetParent call.
int RunReparent(const char* title, int seconds) {
  HWND target = WaitForWindow(title, kChildTimeoutMs);
  if (target == nullptr) {
    PrintLine("{\"event\":\"reparent\",\"found\":false}");
    return 0;
  }
  RegisterHostClass();
  HWND own = CreateWindowExA(0, kHostClass, "Reparenting host", WS_POPUP | WS_CLIPCHILDREN, 100,
                             100, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (own == nullptr) return 1;
  ShowWindow(own, SW_SHOWNOACTIVATE);
  DWORD pid = 0;
  GetWindowThreadProcessId(target, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
  const DWORD start = GetTickCount();
  // SetParent gives the old parent on success. The saver may have ended and destroyed its
  // window by the time this thread looks (on a busy machine it did): then that answer alone.
  const HWND previous = SetParent(target, own);
  const bool child =
      previous != nullptr && (GetAncestor(target, GA_PARENT) == own || !IsWindow(target));
  auto ended = [&] {
    return process != nullptr && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  };
  const bool endedInTime = PumpUntil(static_cast<DWORD>(seconds) * 1000, ended, process);
  const DWORD ms = GetTickCount() - start;
  DWORD exitCode = 0;
  if (endedInTime) GetExitCodeProcess(process, &exitCode);
  if (process != nullptr) CloseHandle(process);
  PrintLine("{\"event\":\"reparent\",\"found\":true,\"pid\":" + std::to_string(pid) +
            ",\"child\":" + Bool(child) + ",\"ended\":" + Bool(endedInTime) +
            ",\"ms\":" + std::to_string(ms) +
            ",\"exit_code\":" + (endedInTime ? std::to_string(exitCode) : "null") + "}");
  DestroyWindow(own);
  return 0;
}

int RunHold(const char* path, int seconds) {
  HANDLE file =
      CreateFileA(path, GENERIC_READ | GENERIC_EXECUTE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE image = file == INVALID_HANDLE_VALUE
                     ? nullptr
                     : CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_IMAGE, 0, 0, nullptr);
  void* view = image == nullptr ? nullptr : MapViewOfFile(image, FILE_MAP_READ, 0, 0, 0);
  PrintLine("{\"event\":\"hold\",\"held\":" + Bool(view != nullptr) + "}");
  Sleep(static_cast<DWORD>(seconds) * 1000);
  const bool present = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  PrintLine("{\"event\":\"released\",\"present\":" + Bool(present) + "}");
  if (view != nullptr) UnmapViewOfFile(view);
  if (image != nullptr) CloseHandle(image);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return 0;
}

int RunScreenSaving(const char* set) {
  if (set != nullptr) {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, std::strcmp(set, "on") == 0, nullptr, 0);
  }
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  PrintLine(std::string("{\"event\":\"screen-saving\",\"active\":") + Bool(active != FALSE) + "}");
  return 0;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoA(monitor, &info);
  const RECT& r = info.rcMonitor;
  const long primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0;
  reinterpret_cast<JsonList*>(data)->Add(Numbers({r.left, r.top, r.right, r.bottom, primary}));
  return TRUE;
}

struct Children {
  HWND parent;
  JsonList list;
};

BOOL CALLBACK AddChild(HWND child, LPARAM data) {
  auto& children = *reinterpret_cast<Children*>(data);
  if (GetAncestor(child, GA_PARENT) != children.parent) return TRUE;
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, children.parent, reinterpret_cast<POINT*>(&r), 2);
  children.list.Add(Numbers({r.left, r.top, r.right - r.left, r.bottom - r.top}));
  return TRUE;
}

int RunGeometry(const char* title) {
  HWND hwnd = WaitForWindow(title, kChildTimeoutMs);
  if (hwnd == nullptr) {
    PrintLine("{\"event\":\"geometry\",\"found\":false}");
    return 0;
  }
  RECT window{}, client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  JsonList monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  Children children{hwnd, {}};
  EnumChildWindows(hwnd, AddChild, reinterpret_cast<LPARAM>(&children));
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  PrintLine("{\"event\":\"geometry\",\"found\":true,\"pid\":" + std::to_string(pid) +
            ",\"window\":" + Numbers({window.left, window.top, window.right, window.bottom}) +
            ",\"client\":" + Numbers({origin.x, origin.y, client.right, client.bottom}) +
            ",\"dpi\":" + std::to_string(dpi) + ",\"screen\":" +
            Numbers({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}) +
            ",\"virtual\":" +
            Numbers({GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                     GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}) +
            ",\"monitors\":" + monitors.Text() + ",\"children\":" + children.list.Text() + "}");
  return 0;
}

bool ReadNumber(const char* text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 100000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool twice = argc >= 2 && std::strcmp(argv[1], "twice") == 0;
  if (argc >= 2 && (std::strcmp(argv[1], "exec") == 0 || twice)) {
    // The ANSI argv would lose what the code page cannot hold: read the wide one.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    int seconds = 20;
    if (wide == nullptr || (count != 4 && count != 5) ||
        (count == 5 && !ReadNumber(argv[4], seconds))) {
      return Usage();
    }
    return twice ? RunTwice(wide[2], wide[3], seconds) : RunExact(wide[2], wide[3], seconds);
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "window") == 0) {
    int seconds = 0;
    if (!ReadNumber(argv[3], seconds)) return Usage();
    const std::string how = argc == 5 ? argv[4] : "normal";
    if (how != "normal" && how != "foreground" && how != "notification" && how != "popup") {
      return Usage();
    }
    return RunWindow(argv[2], seconds, how);
  }
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "preview") == 0) {
    int width = 0;
    int height = 0;
    if (!ReadNumber(argv[2], width) || !ReadNumber(argv[3], height)) return Usage();
    const std::string ending = argc == 6 ? argv[5] : "close";
    if (ending != "close" && ending != "destroy" && ending != "exit") return Usage();
    return RunPreview(width, height, argv[4], ending);
  }
  if ((argc == 4 || argc == 5) &&
      (std::strcmp(argv[1], "close") == 0 || std::strcmp(argv[1], "hide") == 0)) {
    int seconds = 10;
    if (argc == 5 && !ReadNumber(argv[4], seconds)) return Usage();
    const std::string how = argv[3];
    const bool closing = std::strcmp(argv[1], "close") == 0;
    const bool known = closing ? (how == "close" || how == "sysclose" || how == "endsession")
                               : (how == "hide" || how == "minimize");
    if (!known) return Usage();
    return RunOnWindow(argv[1], argv[2], how, seconds);
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "reparent") == 0) {
    int seconds = 10;
    if (argc == 4 && !ReadNumber(argv[3], seconds)) return Usage();
    return RunReparent(argv[2], seconds);
  }
  if (argc == 3 && std::strcmp(argv[1], "geometry") == 0) return RunGeometry(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "desktop") == 0) {
    PrintLine("{\"event\":\"desktop\",\"hwnd\":" +
              std::to_string(HandleNumber(GetDesktopWindow())) + "}");
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "hold") == 0) {
    int seconds = 0;
    if (!ReadNumber(argv[3], seconds)) return Usage();
    return RunHold(argv[2], seconds);
  }
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "screen-saving") == 0) {
    if (argc == 3 && std::strcmp(argv[2], "on") != 0 && std::strcmp(argv[2], "off") != 0) {
      return Usage();
    }
    return RunScreenSaving(argc == 3 ? argv[2] : nullptr);
  }
  return Usage();
}
