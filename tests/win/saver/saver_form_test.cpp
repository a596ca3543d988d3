// The saver form on a real window: its layout, the snapshot it takes of the desktop, and the keys
// and clicks that end it, through the seam so that nothing really ends or hides.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "handle_number.h"
#include "program/main.h"
#include "program/win32/modes.h"
#include "saver_support.h"
#include "shared/shared_module.h"

namespace orvane::saver {
namespace {

using testing::DrawingPlatform;
using testing::Pixels;
using testing::ProcessExited;

LRESULT CALLBACK NoiseProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    testing::FillNoise(dc, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 11);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A window of noise over all of the screen but its last column: the desktop as the saver finds
// it. Shown without activation and not quite full-screen, so that Wine keeps it away from a window
// manager that is not there (that would cost seconds to destroy it).
HWND ShowNoiseDesktop() {
  static const ATOM registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = NoiseProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SaverTestDesktop";
    return RegisterClassW(&wc);
  }();
  (void)registered;
  HWND hwnd = CreateWindowExW(0, L"SaverTestDesktop", L"", WS_POPUP, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN),
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  testing::Pump(100);
  return hwnd;
}

using SaverFormPasses = std::function<bool(int most)>;

class SaverForm : public ::testing::Test {
 protected:
  void TearDown() override {
    if (saver_ != nullptr && saver_->loaded()) saver_->Unload();
    saver_.reset();
    Zoph_B::CursorCount = 0;
    testing::Pump(20);
  }

  // A new saver form, loaded; the one before unloaded first if it is still there.
  testing::TestSaver& Load(std::u16string commandText = u"") {
    if (saver_ != nullptr && saver_->loaded()) saver_->Unload();
    saver_ = std::make_unique<testing::TestSaver>();
    saver_->commandText = std::move(commandText);
    saver_->Load();
    return *saver_;
  }

  // The saver loaded in the saver mode, the cursor hidden as Main leaves it, nothing recorded.
  testing::TestSaver& LoadInSaverMode() {
    platform_.calls.clear();
    platform_.cursorCount = -1;
    Zoph_B::CursorCount = -1;
    return Load(u"/s");
  }

  // The same, the storm started from the fixed seed: passes run from here.
  testing::TestSaver& StartInSaverMode() {
    testing::TestSaver& s = LoadInSaverMode();
    if (!useRandom_) useRandom_.emplace(random_);
    s.StartStorm();
    return s;
  }

  // The 95/98/Me family, whose password dialog refuses every password.
  void RefusePasswordsOnNineX() {
    platform_.nineX = true;
    platform_.passwordAnswer = 0;
  }

  // A refused password: asked once, over the saver's window that owns it; the cursor hidden
  // again, nothing given back, and the storm going on in its window.
  void ExpectRefusedAndGoingOn(HWND hwnd) {
    EXPECT_EQ(platform_.CallsTo("VerifyScreenSavePwd"),
              std::vector<std::string>{"VerifyScreenSavePwd(" + testing::HandleNumber(hwnd) + ")"});
    EXPECT_EQ(platform_.CallsTo("ShowCursor"),
              (std::vector<std::string>{"ShowCursor(-1)", "ShowCursor(0)"}));
    EXPECT_TRUE(platform_.CallsTo("SystemParametersInfoA").empty());
    EXPECT_EQ(saver_->storm().Running, True);
    EXPECT_TRUE(saver_->loaded());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(FindWindowW(nullptr, L"Orvane_main"), hwnd);
    const int passes = saver_->storm().PassCount;
    EXPECT_FALSE(PassesEnd(10));
    EXPECT_EQ(saver_->storm().PassCount, passes + 10);  // the storm goes on
  }

  // Left as in the saver mode on the NT family: the system keys, the cursor and screen saving
  // given back, no password asked, the window gone and the process ended.
  void ExpectLeftWithoutAPassword(HWND hwnd) {
    EXPECT_EQ(platform_.CallsTo("SystemParametersInfoA"),
              (std::vector<std::string>{"SystemParametersInfoA(97, 0, null, 0)",
                                        "SystemParametersInfoA(17, 1, null, 0)"}));
    EXPECT_EQ(platform_.CallsTo("ShowCursor"), std::vector<std::string>{"ShowCursor(-1)"});
    EXPECT_TRUE(platform_.CallsTo("VerifyScreenSavePwd").empty());
    EXPECT_EQ(platform_.calls.back(), "ExitProcess(0)");
    EXPECT_EQ(saver_->storm().Running, False);
    EXPECT_FALSE(saver_->loaded());
    EXPECT_FALSE(IsWindow(hwnd));
  }

  SaverFormPasses Passes() {
    return [this](int most) { return PassesEnd(most); };
  }

  // Runs passes for about the time given, as the storm does (the saver's watch ticks meanwhile),
  // until one ends the process; true if one did.
  bool PassesEndWithin(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    do {
      if (PassesEnd(10)) return true;
    } while (GetTickCount() - start < milliseconds);
    return false;
  }

  // Runs passes until one ends the process, at most the number given; true if one did.
  bool PassesEnd(int most) {
    try {
      for (int i = 0; i < most; ++i) saver_->StormPass();
    } catch (const ProcessExited&) {
      return true;
    }
    return false;
  }

  DrawingPlatform platform_;
  ScopedPlatform usePlatform_{platform_};
  testing::FixedSeedRandom random_;
  std::optional<ScopedRandom> useRandom_;
  std::unique_ptr<testing::TestSaver> saver_;
};

TEST_F(SaverForm, CoversTheScreenBorderlessOutOfTheTaskbar) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  testing::TestSaver& s = Load();
  EXPECT_EQ(s.storm().ScreenW, width);
  EXPECT_EQ(s.storm().ScreenH, height);
  EXPECT_EQ(FindWindowW(nullptr, L"Orvane_main"), s.hwnd());
  RECT r{};
  GetWindowRect(s.hwnd(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, width);
  EXPECT_EQ(r.bottom, height);
  const LONG style = GetWindowLongW(s.hwnd(), GWL_STYLE);
  EXPECT_NE(style & WS_POPUP, 0);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_SYSMENU), 0);
  EXPECT_EQ(GetWindowLongW(s.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  // Above every window that is not topmost itself, as the system's own savers are.
  EXPECT_NE(GetWindowLongW(s.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_NE(GetWindow(s.hwnd(), GW_OWNER), nullptr);  // an owned window has no taskbar button
  EXPECT_TRUE(IsWindowVisible(s.hwnd()));

  GetWindowRect(s.Display.hwnd(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, width);
  EXPECT_EQ(r.bottom, height);
  EXPECT_TRUE(IsWindowVisible(s.Display.hwnd()));
  // Master keeps its designed place, hidden; only its back buffer is used.
  EXPECT_FALSE(IsWindowVisible(s.Master.hwnd()));
  GetWindowRect(s.Master.hwnd(), &r);
  EXPECT_EQ(r.left, 96);
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(r.right - r.left, width);
  EXPECT_EQ(r.bottom - r.top, height);
  EXPECT_TRUE(s.Master.AutoRedraw());
  EXPECT_TRUE(s.Display.AutoRedraw());  // until the storm starts
}

TEST_F(SaverForm, TakesOneSnapshotOfTheDesktopBeforeItIsShown) {
  HWND desktop = ShowNoiseDesktop();
  const Pixels before = testing::ReadScreen();
  int changes = 0;  // the reader must see the noise, or the comparisons below prove nothing
  for (int x = 1; x < before.width; ++x) changes += before.At(x, 100) != before.At(x - 1, 100);
  ASSERT_GT(changes, before.width * 9 / 10);
  bool visibleDuringCopy = true;
  platform_.afterBitBlt = [&](Long, Long) {
    visibleDuringCopy = IsWindowVisible(FindWindowW(nullptr, L"Orvane_main")) != FALSE;
  };
  testing::TestSaver& s = Load();
  platform_.afterBitBlt = [](Long, Long) {};
  DestroyWindow(desktop);
  const int width = s.storm().ScreenW, height = s.storm().ScreenH;

  const Long desktopWindow = Win32Platform().GetDesktopWindow();
  const auto blits = platform_.CallsTo("BitBlt");
  ASSERT_EQ(blits.size(), 1u);
  const auto dcs = platform_.CallsTo("GetDC");
  ASSERT_EQ(dcs, std::vector<std::string>{"GetDC(" + std::to_string(desktopWindow) + ")"});
  const auto releases = platform_.CallsTo("ReleaseDC");
  ASSERT_EQ(releases.size(), 1u);
  const std::string prefix = "ReleaseDC(" + std::to_string(desktopWindow) + ", ";
  ASSERT_EQ(releases[0].rfind(prefix, 0), 0u);
  const std::string desktopDc =
      releases[0].substr(prefix.size(), releases[0].size() - prefix.size() - 1);
  EXPECT_EQ(blits[0], "BitBlt(" + testing::HandleNumber(s.Master.dc()) + ", 0, 0, " +
                          std::to_string(width) + ", " + std::to_string(height) + ", " + desktopDc +
                          ", 0, 0, 13369376)");
  EXPECT_FALSE(visibleDuringCopy);

  const Pixels master = testing::ReadDc(s.Master.surface().dc(), 0, 0, width, height);
  EXPECT_EQ(testing::Difference(master, before), "");
  // Display shows that same bitmap, not a copy of it, and it is what the screen shows.
  EXPECT_EQ(s.Display.Picture(), s.Master.Image());
  EXPECT_EQ(testing::Difference(testing::ReadWindow(s.Display.hwnd()), before), "");
}

TEST_F(SaverForm, EveryKeyAndClickEndsItButMouseMovementNever) {
  struct Input {
    const char* name;
    bool onDisplay;
    UINT messages[2];
  };
  // Inputs that must not end it all run on one form, first; each of the others on a form of its
  // own, since it ends it.
  const Input staying[] = {
      {"mouse movement over Display", true, {WM_MOUSEMOVE, WM_MOUSEMOVE}},
      {"mouse movement over the form", false, {WM_MOUSEMOVE, WM_MOUSEMOVE}},
      {"a right click", true, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
      {"a middle click on the form", false, {WM_MBUTTONDOWN, WM_MBUTTONUP}},
  };
  const Input ending[] = {
      {"key down", false, {WM_KEYDOWN, 0}},
      {"a lone Alt", false, {WM_SYSKEYDOWN, 0}},
      {"a typed character", false, {WM_CHAR, 0}},
      {"a key while Display has the focus", true, {WM_KEYDOWN, 0}},
      {"a click on Display", true, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {"a click on the form", false, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  auto send = [&](const Input& input) {
    HWND target = input.onDisplay ? saver_->Display.hwnd() : saver_->hwnd();
    if (input.onDisplay) SetFocus(target);
    for (UINT msg : input.messages) {
      if (msg == 0) continue;
      const bool keyboard = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_CHAR;
      const WPARAM key = msg == WM_CHAR ? 'a' : (msg == WM_SYSKEYDOWN ? VK_MENU : 'Q');
      PostMessageW(target, msg, keyboard ? key : 0, keyboard ? 1 : MAKELPARAM(200, 150));
    }
  };
  testing::FixedSeedRandom rng;
  ScopedRandom use(rng);
  for (bool ends : {false, true}) {
    const auto& inputs = ends ? std::vector<Input>(std::begin(ending), std::end(ending))
                              : std::vector<Input>(std::begin(staying), std::end(staying));
    for (const Input& input : inputs) {
      SCOPED_TRACE(input.name);
      if (ends || saver_ == nullptr) {
        Load().StartStorm();
        platform_.calls.clear();
      }
      send(input);
      EXPECT_EQ(PassesEnd(50), ends);
      EXPECT_EQ(saver_->loaded(), !ends);
      EXPECT_EQ(saver_->exists(), !ends);
      EXPECT_EQ(saver_->storm().Running, ends ? False : True);
      EXPECT_EQ(platform_.CallsTo("SystemParametersInfoA").size(), ends ? 1u : 0u);
      EXPECT_TRUE(platform_.CallsTo("ShowCursor").empty());  // an empty command line
    }
    if (!ends) {
      saver_->Unload();
      saver_.reset();
    }
  }
}

TEST_F(SaverForm, InTheSaverModeTheWayOutGivesTheCursorAndKeysBack) {
  struct Case {
    bool nineX;
    Long answer;
    bool ends;
    std::vector<std::string> cursor;
  };
  const Case cases[] = {{false, 0, true, {"ShowCursor(-1)"}},
                        {true, 1, true, {"ShowCursor(-1)", "ShowCursor(0)"}},
                        {true, 0, false, {"ShowCursor(-1)", "ShowCursor(0)"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nineX) + " " + std::to_string(c.answer));
    platform_.nineX = c.nineX;
    platform_.passwordAnswer = c.answer;
    testing::TestSaver& s = StartInSaverMode();
    const std::string owner = testing::HandleNumber(s.hwnd());
    PostMessageW(s.hwnd(), WM_KEYDOWN, VK_SHIFT, 1);
    EXPECT_EQ(PassesEnd(20), c.ends);
    EXPECT_EQ(platform_.CallsTo("ShowCursor"), c.cursor);
    EXPECT_EQ(platform_.CallsTo("SystemParametersInfoA(97, 0").size(), c.ends ? 1u : 0u);
    if (c.nineX) {
      // The password dialog is owned by the saver's window.
      EXPECT_EQ(platform_.CallsTo("VerifyScreenSavePwd"),
                std::vector<std::string>{"VerifyScreenSavePwd(" + owner + ")"});
    }
    EXPECT_EQ(s.storm().Running, c.ends ? False : True);
  }
}

// A close request, whoever sends it, is a way out like a key: in the saver mode on the NT family
// the process ends at once with the system keys, the cursor and screen saving given back.
struct CloseRequest {
  const char* name;
  UINT msg;
  WPARAM wParam;
  bool sent;  // the system sends the session's end; the others come posted
};
const CloseRequest kCloseRequests[] = {
    {"WM_CLOSE", WM_CLOSE, 0, false},
    {"the system menu's Close", WM_SYSCOMMAND, SC_CLOSE, false},
    {"the session's end asked", WM_QUERYENDSESSION, 0, true},
    {"the session's end", WM_ENDSESSION, TRUE, true},
};

// Sends or posts the request, then runs passes; true if it ended the process. What a sent
// message's handler throws waits, as after a dispatch, until the sending returns.
bool RequestEnds(HWND hwnd, const CloseRequest& request, SaverFormPasses passes,
                 LRESULT* answer = nullptr) {
  try {
    if (request.sent) {
      const LRESULT result = SendMessageW(hwnd, request.msg, request.wParam, 0);
      if (answer != nullptr) *answer = result;
      forms::RethrowPostponed();
    } else {
      PostMessageW(hwnd, request.msg, request.wParam, 0);
    }
  } catch (const ProcessExited&) {
    return true;
  }
  return passes(20);
}

TEST_F(SaverForm, EveryCloseRequestLeavesTheSaverAtOnce) {
  for (const CloseRequest& request : kCloseRequests) {
    SCOPED_TRACE(request.name);
    testing::TestSaver& s = StartInSaverMode();
    HWND hwnd = s.hwnd();
    EXPECT_TRUE(RequestEnds(hwnd, request, Passes()));
    ExpectLeftWithoutAPassword(hwnd);
  }
}

// On the 95/98/Me family a close request asks for the password like a key does: refused, the
// storm goes on in its window and the session may not end; accepted, the saver ends.
TEST_F(SaverForm, OnTheNineXFamilyACloseRequestAsksForThePasswordFirst) {
  RefusePasswordsOnNineX();
  testing::TestSaver& s = StartInSaverMode();
  HWND hwnd = s.hwnd();
  for (const CloseRequest& request : kCloseRequests) {
    SCOPED_TRACE(request.name);
    platform_.calls.clear();
    LRESULT answer = TRUE;
    EXPECT_FALSE(RequestEnds(hwnd, request, Passes(), &answer));
    if (request.msg == WM_QUERYENDSESSION) {
      EXPECT_EQ(answer, FALSE);  // the session may not end
    }
    ExpectRefusedAndGoingOn(hwnd);
  }

  platform_.calls.clear();
  platform_.passwordAnswer = 1;
  EXPECT_TRUE(RequestEnds(hwnd, kCloseRequests[0], Passes()));
  EXPECT_EQ(platform_.CallsTo("VerifyScreenSavePwd").size(), 1u);
  EXPECT_EQ(platform_.CallsTo("SystemParametersInfoA"),
            (std::vector<std::string>{"SystemParametersInfoA(97, 0, null, 0)",
                                      "SystemParametersInfoA(17, 1, null, 0)"}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(platform_.calls.back(), "ExitProcess(0)");
}

// Another program hiding or minimising the saver's window: out of sight, no key or click would
// reach the storm, so the saver ends as a key would end it. (Wine waits two seconds for the
// window manager that is not there whenever a full-screen window is hidden: few cases.)
TEST_F(SaverForm, HiddenOrMinimisedItEnds) {
  for (const int how : {SW_HIDE, SW_MINIMIZE, SW_SHOWMINNOACTIVE}) {
    SCOPED_TRACE(how);
    testing::TestSaver& s = StartInSaverMode();
    HWND hwnd = s.hwnd();
    ShowWindow(hwnd, how);
    EXPECT_TRUE(PassesEnd(20));
    ExpectLeftWithoutAPassword(hwnd);
  }
}

// Hidden or minimised by another program and brought back before the saver looks: in sight
// when it looks, the saver goes on.
TEST_F(SaverForm, AHideUndoneBeforeItIsLookedAtLeavesItRunning) {
  struct Case {
    int hide, show;
  };
  for (const Case c : {Case{SW_HIDE, SW_SHOW}, Case{SW_MINIMIZE, SW_RESTORE}}) {
    SCOPED_TRACE(c.hide);
    testing::TestSaver& s = StartInSaverMode();
    HWND hwnd = s.hwnd();
    platform_.calls.clear();
    ShowWindow(hwnd, c.hide);
    ShowWindow(hwnd, c.show);
    EXPECT_FALSE(PassesEnd(20));
    EXPECT_EQ(s.storm().Running, True);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(platform_.CallsTo("SystemParametersInfoA").empty());
  }
}

// On the 95/98/Me family the password is asked over the saver brought back into sight (the
// dialog is the saver's own and would be hidden with it); refused, the storm goes on in view, in
// front, with its title there for the next start to find.
TEST_F(SaverForm, OnTheNineXFamilyHiddenItAsksInSightAndARefusalKeepsTheStormInView) {
  RefusePasswordsOnNineX();
  for (const int how : {SW_HIDE, SW_MINIMIZE}) {
    SCOPED_TRACE(how);
    testing::TestSaver& s = StartInSaverMode();
    HWND hwnd = s.hwnd();
    bool inSightWhileAsked = false;
    platform_.whilePasswordAsked = [&] {
      inSightWhileAsked = IsWindowVisible(hwnd) && !IsIconic(hwnd);
    };
    ShowWindow(hwnd, how);
    EXPECT_FALSE(PassesEnd(20));
    platform_.whilePasswordAsked = [] {};
    EXPECT_TRUE(inSightWhileAsked);
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, s.storm().ScreenW);
    EXPECT_EQ(r.bottom - r.top, s.storm().ScreenH);
    ExpectRefusedAndGoingOn(hwnd);
    EXPECT_EQ(platform_.CallsTo("VerifyScreenSavePwd").size(), 1u);  // asked once per hiding
  }
}

// Behind another program's window that took the foreground the keys go there: the saver ends as a
// key would end it. The desktop's window, another process's, stands for the other program's; the
// saver's own windows taking activation are no such loss.
TEST_F(SaverForm, LosingActivationToAnotherProgramEndsIt) {
  testing::TestSaver& s = StartInSaverMode();
  HWND hwnd = s.hwnd();
  ASSERT_EQ(GetActiveWindow(), hwnd) << "the saver had activation";

  HWND own = CreateWindowExW(0, L"STATIC", L"own", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, hwnd,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  SetActiveWindow(own);
  EXPECT_FALSE(PassesEnd(20)) << "a window of its own took activation";
  DestroyWindow(own);
  EXPECT_TRUE(platform_.CallsTo("SystemParametersInfoA").empty());

  SetForegroundWindow(GetDesktopWindow());
  EXPECT_TRUE(PassesEnd(20));
  ExpectLeftWithoutAPassword(hwnd);
}

// A saver that the system never made the active window, as when another program kept the
// foreground while it started: the keys never went to it, so another program having the
// foreground takes nothing from it, and it goes on. (The form is not told of its activation
// here, as it would not be.)
class NeverActivatedSaver : public testing::TestSaver {
 protected:
  void OnActivate() override {}
};

TEST_F(SaverForm, LosingTheForegroundBeforeItEverHadItChangesNothing) {
  platform_.cursorCount = -1;
  Zoph_B::CursorCount = -1;
  saver_ = std::make_unique<NeverActivatedSaver>();
  saver_->commandText = u"/s";
  saver_->Load();
  useRandom_.emplace(random_);
  saver_->StartStorm();
  HWND hwnd = saver_->hwnd();
  platform_.calls.clear();

  SetForegroundWindow(GetDesktopWindow());
  EXPECT_FALSE(PassesEnd(20));
  EXPECT_EQ(saver_->storm().Running, True);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(platform_.CallsTo("SystemParametersInfoA").empty());
}

// On the 95/98/Me family the loss asks for the password. The dialog, the saver's own, takes
// activation while it asks: that asks nothing more. A refusal leaves the storm going on in front,
// active again, so that the next loss asks again.
TEST_F(SaverForm, OnTheNineXFamilyLosingActivationAsksOnceAndARefusalLeavesItActive) {
  RefusePasswordsOnNineX();
  testing::TestSaver& s = StartInSaverMode();
  HWND hwnd = s.hwnd();
  platform_.whilePasswordAsked = [&] {
    HWND dialog = CreateWindowExW(0, L"STATIC", L"password", WS_POPUP | WS_VISIBLE, 300, 200, 200,
                                  100, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(dialog);
    testing::Pump(50);
    DestroyWindow(dialog);
    testing::Pump(20);
  };
  SetForegroundWindow(GetDesktopWindow());
  EXPECT_FALSE(PassesEnd(20));
  platform_.whilePasswordAsked = [] {};
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  EXPECT_EQ(GetActiveWindow(), hwnd);
  ExpectRefusedAndGoingOn(hwnd);

  platform_.passwordAnswer = 1;
  SetForegroundWindow(GetDesktopWindow());
  EXPECT_TRUE(PassesEnd(20));
  EXPECT_EQ(platform_.CallsTo("VerifyScreenSavePwd").size(), 2u);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(platform_.calls.back(), "ExitProcess(0)");
}

// Nothing may take the storm's window away while the storm runs: a close request for the hidden
// owner of the program's windows (taskkill asks every top-level window) leaves it alone, and a
// window destroyed all the same ends the saver as leaving it would, the password not asked.
TEST_F(SaverForm, TheWindowGoesOnlyWithTheProcess) {
  for (bool nineX : {false, true}) {
    SCOPED_TRACE(nineX ? "95/98/Me" : "NT");
    platform_.nineX = nineX;
    testing::TestSaver& s = StartInSaverMode();
    HWND hwnd = s.hwnd();
    HWND owner = GetWindow(hwnd, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    PostMessageW(owner, WM_CLOSE, 0, 0);
    EXPECT_FALSE(PassesEnd(20));
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(platform_.CallsTo("SystemParametersInfoA").empty());

    bool ended = false;
    try {
      DestroyWindow(hwnd);
      forms::RethrowPostponed();
    } catch (const ProcessExited&) {
      ended = true;
    }
    EXPECT_TRUE(ended);
    ExpectLeftWithoutAPassword(hwnd);
  }
}

// The screen as GetSystemMetrics reports it: the primary monitor's size, the virtual screen and
// the number of monitors.
struct ReportedScreen {
  int width, height;
  int virtualLeft, virtualTop, virtualWidth, virtualHeight, monitors;
};

std::function<int(int)> Reporting(ReportedScreen r) {
  const std::map<int, int> metrics{{SM_CXSCREEN, r.width},
                                   {SM_CYSCREEN, r.height},
                                   {SM_XVIRTUALSCREEN, r.virtualLeft},
                                   {SM_YVIRTUALSCREEN, r.virtualTop},
                                   {SM_CXVIRTUALSCREEN, r.virtualWidth},
                                   {SM_CYVIRTUALSCREEN, r.virtualHeight},
                                   {SM_CMONITORS, r.monitors}};
  return [metrics](int index) {
    const auto found = metrics.find(index);
    return found != metrics.end() ? found->second : 0;
  };
}

// A screen that the system reports empty leaves nothing to cover: the saver ends at once, as
// leaving it ends it (no password, nothing having been shown), before it takes a snapshot or
// shows a window. Neither Wine nor Xvfb can be made to report such a screen: the report is
// scripted.
TEST_F(SaverForm, OnAScreenReportedEmptyItEndsAtOnceUnseen) {
  struct Case {
    const char* name;
    ReportedScreen screen;
  };
  const Case cases[] = {
      {"0 x 0", {0, 0, 0, 0, 0, 0, 0}},
      {"1024 x 0", {1024, 0, 0, 0, 1024, 0, 0}},
      {"0 x 768", {0, 768, 0, 0, 0, 768, 0}},
      // Every output off: no monitor, a primary of 0 x 0 and a 1 x 1 virtual screen far off.
      {"every output off", {0, 0, -21846, 30000, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_.nineX = true;  // no password is asked all the same
    platform_.reportedMetrics = Reporting(c.screen);
    bool ended = false;
    try {
      LoadInSaverMode();
    } catch (const ProcessExited&) {
      ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(platform_.CallsTo("GetDC").empty()) << "no snapshot taken";
    EXPECT_TRUE(platform_.CallsTo("BitBlt").empty());
    EXPECT_TRUE(platform_.CallsTo("VerifyScreenSavePwd").empty());
    EXPECT_EQ(platform_.CallsTo("SystemParametersInfoA"),
              (std::vector<std::string>{"SystemParametersInfoA(97, 0, null, 0)",
                                        "SystemParametersInfoA(17, 1, null, 0)"}));
    EXPECT_EQ(platform_.CallsTo("ShowCursor"), std::vector<std::string>{"ShowCursor(-1)"});
    EXPECT_EQ(platform_.calls.back(), "ExitProcess(0)");
    EXPECT_FALSE(saver_->loaded());
    EXPECT_EQ(FindWindowW(nullptr, L"Orvane_main"), nullptr);
  }
}

// A window of another program to make the saver a child of; here the test's own, on the same
// thread (Wine draws no other process's child): what the saver sees is the same.
HWND ShowHost() {
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_CLIPCHILDREN, 100, 100, 400, 300,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(host, SW_SHOWNOACTIVATE);
  return host;
}

// Made a child of another window (SetParent), the storm would run on clipped inside it, where no
// title check finds it: a saver that is no longer a top-level window ends as a key would end it.
TEST_F(SaverForm, MadeAChildOfAnotherWindowItEnds) {
  testing::TestSaver& s = StartInSaverMode();
  HWND hwnd = s.hwnd();
  HWND host = ShowHost();
  SetParent(hwnd, host);
  ASSERT_EQ(GetAncestor(hwnd, GA_PARENT), host);
  EXPECT_TRUE(PassesEnd(20));
  ExpectLeftWithoutAPassword(hwnd);
  DestroyWindow(host);
}

// On the 95/98/Me family the password is asked over the saver made a top-level window again, in
// sight; refused, the storm goes on there, in front and out of the taskbar as before.
TEST_F(SaverForm, OnTheNineXFamilyMadeAChildItAsksAtTheTopLevelAndARefusalKeepsItThere) {
  RefusePasswordsOnNineX();
  testing::TestSaver& s = StartInSaverMode();
  HWND hwnd = s.hwnd();
  HWND owner = GetWindow(hwnd, GW_OWNER);
  HWND host = ShowHost();
  bool topLevelWhileAsked = false;
  platform_.whilePasswordAsked = [&] {
    topLevelWhileAsked = GetAncestor(hwnd, GA_PARENT) == GetDesktopWindow() &&
                         IsWindowVisible(hwnd) && !IsIconic(hwnd);
  };
  SetParent(hwnd, host);
  EXPECT_FALSE(PassesEnd(20));
  platform_.whilePasswordAsked = [] {};
  EXPECT_TRUE(topLevelWhileAsked);
  EXPECT_EQ(GetAncestor(hwnd, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner);
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right - r.left, s.storm().ScreenW);
  EXPECT_EQ(r.bottom - r.top, s.storm().ScreenH);
  ExpectRefusedAndGoingOn(hwnd);
  DestroyWindow(host);
}

// One monitor of the size given, or two side by side.
std::function<int(int)> Monitors(int width, int height, int secondWidth = 0) {
  return Reporting({width, height, 0, 0, width + secondWidth, height, secondWidth > 0 ? 2 : 1});
}

// A screen that changes under the storm (another resolution, a monitor added or gone) would leave
// the desktop in view where the saver does not reach: the saver ends, told by WM_DISPLAYCHANGE or,
// where the system tells nothing (Wine on an X server that changes), by its own look a few times
// a second. The same screen reported again changes nothing.
TEST_F(SaverForm, ItEndsWhenTheScreenChanges) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    std::function<int(int)> now;
    bool told;  // WM_DISPLAYCHANGE sent
  };
  const Case cases[] = {
      {"another resolution, told", Monitors(800, 600), true},
      {"another resolution, not told", Monitors(800, 600), false},
      {"a monitor added, not told", Monitors(width, height, 800), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_.reportedMetrics = Monitors(width, height);
    testing::TestSaver& s = StartInSaverMode();
    HWND hwnd = s.hwnd();
    if (c.told) {
      // Told of a change that left the screen as it was: the storm goes on.
      SendMessageW(hwnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
      EXPECT_FALSE(PassesEndWithin(300));
    } else {
      EXPECT_FALSE(PassesEndWithin(300)) << "the same screen, looked at again";
    }
    platform_.reportedMetrics = c.now;
    if (c.told) {
      bool ended = false;
      try {
        SendMessageW(hwnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
        forms::RethrowPostponed();
      } catch (const ProcessExited&) {
        ended = true;
      }
      EXPECT_TRUE(ended) << "at once";
    } else {
      EXPECT_TRUE(PassesEndWithin(2000));
    }
    ExpectLeftWithoutAPassword(hwnd);
  }
}

// On the 95/98/Me family the password is asked over the screen as it is now, the saver's window
// covering it all; refused, the storm goes on there and the same screen asks nothing more.
TEST_F(SaverForm, OnTheNineXFamilyAChangedScreenAsksOverTheNewOneAndOnce) {
  RefusePasswordsOnNineX();
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  platform_.reportedMetrics = Monitors(width - 200, height);
  testing::TestSaver& s = StartInSaverMode();
  HWND hwnd = s.hwnd();
  RECT whileAsked{};
  platform_.whilePasswordAsked = [&] { GetWindowRect(hwnd, &whileAsked); };
  platform_.reportedMetrics = Monitors(width - 200, height, 200);  // a monitor added
  EXPECT_FALSE(PassesEndWithin(2000));
  platform_.whilePasswordAsked = [] {};
  EXPECT_EQ(whileAsked.left, 0);
  EXPECT_EQ(whileAsked.top, 0);
  EXPECT_EQ(whileAsked.right, width);
  EXPECT_EQ(whileAsked.bottom, height);
  ExpectRefusedAndGoingOn(hwnd);
  platform_.calls.clear();
  EXPECT_FALSE(PassesEndWithin(300));
  EXPECT_TRUE(platform_.CallsTo("VerifyScreenSavePwd").empty()) << "asked once for one change";
}

// Main with an empty command line: the real load handler and the storm's own loop, ended by a
// key from inside the storm; the cursor is never touched.
TEST_F(SaverForm, WithAnEmptyCommandLineTheCursorIsNeverHidden) {
  int blits = 0;
  platform_.afterBitBlt = [&](Long, Long) {
    if (++blits == 2000) PostMessageW(FindWindowW(nullptr, L"Orvane_main"), WM_KEYDOWN, 'Q', 1);
  };
  bool ended = false;
  try {
    program::Main(program::kFormModes, u"");
  } catch (const ProcessExited&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_GE(blits, 2000);
  EXPECT_TRUE(platform_.CallsTo("ShowCursor").empty());
  EXPECT_EQ(platform_.CallsTo("SystemParametersInfoA"),
            std::vector<std::string>{"SystemParametersInfoA(17, 1, null, 0)"});
  EXPECT_EQ(FindWindowW(nullptr, L"Orvane_main"), nullptr);
  EXPECT_EQ(platform_.calls.back(), "ExitProcess(0)");
}

}  // namespace
}  // namespace orvane::saver
