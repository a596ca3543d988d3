// The settings dialog on real windows: its layout, its handlers, the background in its back
// buffer and the demo on its photograph. The seam records every call and keeps the shell and
// the end of the process from happening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command_access.h"
#include "core/steps.h"
#include "forms/win32/process.h"
#include "forms/win32/screen.h"
#include "handle_number.h"
#include "mouse_pointer.h"
#include "resources/resource_ids.h"
#include "screen_pixels.h"
#include "settings/dialog_position.h"
#include "settings/win32/settings_form.h"
#include "shared/shared_module.h"
#include "wine_platform.h"

namespace orvane::settings {
namespace {

using button::Command;
using button::CommandSettings;
using button::CommandTestAccess;

using testing::Pixels;
using testing::ProcessExited;
using testing::ReadDc;
using testing::ReadWindow;
using testing::WinePlatform;

// A picture's pixels, as the screen reader gives them.
Pixels Read(const forms::PicturePtr& picture) {
  return ReadDc(picture->dc(), 0, 0, picture->width(), picture->height());
}

int PixelsOf(Single twips, Single twipsPerPixel) {
  return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

void ClickAt(HWND hwnd, int x, int y) {
  const LPARAM at = MAKELPARAM(x, y);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    Zoph_B::ZoomOriginX = 0;
    Zoph_B::ZoomOriginY = 0;
  }
  void TearDown() override {
    if (form->loaded()) form->Unload();
    forms::Process::DoEvents();
  }

  // Runs once, this long after it is made, from inside whatever processes messages then.
  struct Later {
    forms::Timer timer;
    explicit Later(unsigned ms, std::function<void()> action) : timer(ms, true) {
      timer.onTick = [this, action] {
        timer.SetEnabled(false);
        action();
      };
    }
  };
  // action once ready() holds, looked at every 50 ms: for an event, however long it takes.
  struct Once {
    forms::Timer timer;
    Once(std::function<bool()> ready, std::function<void()> action) : timer(50, true) {
      timer.onTick = [this, ready, action] {
        if (!ready()) return;
        timer.SetEnabled(false);
        action();
      };
    }
  };

  WinePlatform platform;
  ScopedPlatform use{platform};
  std::unique_ptr<Zoph_P> form = std::make_unique<Zoph_P>();
};

TEST_F(SettingsDialog, LayoutAsDesigned) {
  form->Load();
  HWND hwnd = form->hwnd();
  ASSERT_NE(hwnd, nullptr);
  wchar_t caption[64] = {};
  GetWindowTextW(hwnd, caption, 64);
  EXPECT_STREQ(caption, L"Orvane(Screen Saver)");

  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_NE(GetWindow(hwnd, GW_OWNER), nullptr);  // owned by a hidden window: no taskbar button

  const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)), icon);

  const Single tx = forms::Screen::TwipsPerPixelX(), ty = forms::Screen::TwipsPerPixelY();
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, PixelsOf(7155, tx));
  EXPECT_EQ(client.bottom, PixelsOf(4860, ty));
  EXPECT_EQ(form->ScaleWidth(), static_cast<Single>(PixelsOf(7155, tx)));

  EXPECT_FLOAT_EQ(form->Display.Left(), 180 / tx);
  EXPECT_FLOAT_EQ(form->Display.Top(), 180 / ty);
  ASSERT_NE(form->Display.Picture(), nullptr);
  EXPECT_EQ(form->Display.Width(), static_cast<Single>(form->Display.Picture()->width()));
  EXPECT_EQ(form->Display.Height(), static_cast<Single>(form->Display.Picture()->height()));
  EXPECT_EQ(form->Display.Picture()->width(), 450);
  EXPECT_EQ(form->Display.Picture()->height(), 262);
  EXPECT_TRUE(form->Display.AutoRedraw());

  const forms::Label& url = form->lbl_URL;
  EXPECT_EQ(url.Caption(), L"http://www.example.com/telvik/");
  EXPECT_EQ(url.Caption(), std::wstring(kHomePage));
  EXPECT_FLOAT_EQ(url.Left(), 180 / tx);
  EXPECT_FLOAT_EQ(url.Top(), 4440 / ty);
  EXPECT_EQ(url.ForeColor(), RGB(255, 255, 255));
  EXPECT_TRUE(url.Transparent());
  EXPECT_TRUE(url.AutoSize());
  EXPECT_EQ(url.Font().name, kGothicFontName);
  EXPECT_EQ(url.Font().size, 9.75f);
  EXPECT_EQ(url.Font().charset, 128);
  EXPECT_TRUE(url.Font().underline);
  EXPECT_EQ(url.MouseCursor(),
            LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_HAND_CURSOR)));
  EXPECT_NE(url.MouseCursor(), nullptr);

  forms::Label& credit = form->lbl(9);
  EXPECT_EQ(credit.Caption(), L"Designed by Telvik Ver.1.0.0");
  EXPECT_FLOAT_EQ(credit.Left(), 180 / tx);
  EXPECT_FLOAT_EQ(credit.Top(), 4200 / ty);
  EXPECT_EQ(credit.ForeColor(), RGB(255, 255, 255));
  EXPECT_TRUE(credit.Transparent());
  EXPECT_FALSE(credit.Font().underline);
  EXPECT_EQ(credit.Font().charset, 128);
  EXPECT_THROW(form->lbl(0), StepFailed);

  EXPECT_EQ(form->Timer1.Interval(), 1000u);
  EXPECT_TRUE(form->Timer1.Enabled());

  // The button as its stored caption and font make it; the rest at the defaults.
  Command& exit = form->Cmd_Can;
  EXPECT_FLOAT_EQ(exit.Left(), 5700 / tx);
  EXPECT_FLOAT_EQ(exit.Top(), 4260 / ty);
  EXPECT_FLOAT_EQ(exit.Width(), 1215 / tx);
  EXPECT_FLOAT_EQ(exit.Height(), 375 / ty);
  EXPECT_EQ(exit.Caption(), L"Exit");
  EXPECT_EQ(exit.Font(), form->lbl(9).Font());
  EXPECT_EQ(CommandTestAccess::Core(exit).enabledFlag(), True);
  EXPECT_EQ(CommandTestAccess::Core(exit).firstRun(), 1);
  EXPECT_EQ(exit.Visible(), 255);
  EXPECT_EQ(exit.FontColour(), 0);
  EXPECT_EQ(CommandTestAccess::Core(exit).buttonState(),
            button::kStateNormal);  // Initialize ran in the load handler
}

TEST_F(SettingsDialog, TheFontsAreAJapaneseGothic) {
  HDC screen = GetDC(nullptr);
  for (const forms::Font& font : {form->lbl(9).Font(), form->lbl_URL.Font()}) {
    HFONT handle = forms::CreateFontFor(font);
    HGDIOBJ old = SelectObject(screen, handle);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);
    std::vector<char> buffer(GetOutlineTextMetricsW(screen, 0, nullptr));
    ASSERT_FALSE(buffer.empty());
    auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    GetOutlineTextMetricsW(screen, static_cast<UINT>(buffer.size()), outline);
    const std::wstring fullName(reinterpret_cast<const wchar_t*>(
        buffer.data() + reinterpret_cast<INT_PTR>(outline->otmpFullName)));
    EXPECT_NE(fullName.find(L"Gothic"), std::wstring::npos);
    // The system knows the face by the name asked for; a misspelt one falls back to another.
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    EXPECT_EQ(face, font.name);
    SelectObject(screen, old);
    DeleteObject(handle);
  }
  ReleaseDC(nullptr, screen);
}

// A form with two buttons and a picture box, for the walk over the controls.
class ButtonsForm final : public forms::Form {
 public:
  ButtonsForm()
      : Form(forms::FormSettings{
            .caption = L"buttons", .clientWidth = 3000, .clientHeight = 1500, .icon = nullptr}) {}
  Command first{*this, "first", CommandSettings{.left = 0, .top = 0, .width = 81, .height = 25}};
  forms::PictureBox box{*this, "box",
                        forms::PictureBoxSettings{.width = 10, .height = 10, .picture = nullptr}};
  Command second{*this, "second", CommandSettings{.left = 0, .top = 40, .width = 81, .height = 25}};
};

TEST_F(SettingsDialog, InitButtonsWalksEveryCommand) {
  ButtonsForm buttons;
  buttons.Load();
  ASSERT_EQ(CommandTestAccess::Core(buttons.first).enabledFlag(),
            False);  // no stored properties: a new button
  struct Case {
    Boolean initialise, enable;
    Boolean enabled;
    Byte state;
  };
  const Case cases[] = {
      {False, True, True, button::kStateBeforeInitialize},  // enabled, not initialised
      {False, False, False, button::kStateBeforeInitialize},
      {False, 1, False, button::kStateBeforeInitialize},  // only True enables
      {False, True, True, button::kStateBeforeInitialize},
      // Initialize: the normal state, whatever enable says.
      {True, False, True, button::kStateNormal},
  };
  for (const Case& c : cases) {
    InitButtons(buttons, c.initialise, c.enable);
    for (const Command* button : {&buttons.first, &buttons.second}) {
      EXPECT_EQ(CommandTestAccess::Core(*button).enabledFlag(), c.enabled)
          << c.initialise << " " << c.enable;
      EXPECT_EQ(CommandTestAccess::Core(*button).buttonState(), c.state)
          << c.initialise << " " << c.enable;
    }
  }
  buttons.Unload();
}

TEST_F(SettingsDialog, LoadPlacesTheDialogAndZoomsFromTheCursor) {
  SetCursorPos(100, 200);
  forms::Screen::SetMousePointer(forms::MousePointer::Hourglass);
  form->Timer1.SetEnabled(false);  // so that only the load handler can enable it
  form->Load();
  const Single tx = forms::Screen::TwipsPerPixelX(), ty = forms::Screen::TwipsPerPixelY();
  RECT window{};
  GetWindowRect(form->hwnd(), &window);
  const Single width = static_cast<Single>(window.right - window.left) * tx;
  const Single height = static_cast<Single>(window.bottom - window.top) * ty;
  EXPECT_EQ(window.left,
            PixelsOf(static_cast<Single>(settings::DialogLeft(forms::Screen::Width(), width)), tx));
  EXPECT_EQ(
      window.top,
      PixelsOf(static_cast<Single>(settings::DialogTop(forms::Screen::Height(), height)), ty));

  EXPECT_EQ(Zoph_B::ZoomOriginX, 100);
  EXPECT_EQ(Zoph_B::ZoomOriginY, 200);
  const std::string hwnd = testing::HandleNumber(form->hwnd());
  const std::string rect = "(" + std::to_string(window.left) + " " + std::to_string(window.top) +
                           " " + std::to_string(window.right) + " " +
                           std::to_string(window.bottom) + ")";
  std::vector<std::string> zoom;
  for (const std::string& call : platform.calls) {
    if (call.rfind("GetCursorPos", 0) == 0 || call.rfind("GetWindowRect", 0) == 0 ||
        call.rfind("DrawAnimatedRects", 0) == 0) {
      zoom.push_back(call);
    }
  }
  const std::vector<std::string> expected{
      "GetCursorPos()", "GetWindowRect(" + hwnd + ")",
      "DrawAnimatedRects(" + hwnd + ", 3, (100 200 100 200), " + rect + ")"};
  EXPECT_EQ(zoom, expected);
  EXPECT_EQ(testing::MousePointerNow(), forms::MousePointer::Default);
  EXPECT_TRUE(form->Timer1.Enabled());
  EXPECT_FALSE(IsWindowVisible(form->hwnd()));  // the zoom ends where the dialog then shows

  // The closing zoom returns to the point of the load, wherever the cursor is now.
  SetCursorPos(500, 500);
  platform.calls.clear();
  form->Unload();
  EXPECT_EQ(platform.CallsTo("DrawAnimatedRects"),
            std::vector<std::string>{"DrawAnimatedRects(" + hwnd + ", 3, " + rect +
                                     ", (100 200 100 200))"});
  EXPECT_EQ(form->demo.Running, False);
}

TEST_F(SettingsDialog, BackgroundIsShadedUnderTheControls) {
  form->Show();
  ASSERT_NE(form->surface().Image(), nullptr);
  const Pixels buffer = Read(form->surface().Image());
  const int height = static_cast<int>(form->ScaleHeight());
  ASSERT_EQ(height, 324);  // the table below holds for 324 rows
  // Column 470 is right of the photograph and of the button.
  struct Row {
    int y;
    COLORREF colour;
  };
  const Row rows[] = {{0, RGB(0, 0, 30)},        {1, RGB(2, 2, 32)},     {27, RGB(57, 57, 87)},
                      {162, RGB(220, 220, 250)}, {297, RGB(57, 57, 87)}, {323, RGB(2, 2, 32)}};
  for (const Row& row : rows) {
    EXPECT_EQ(buffer.At(470, row.y), row.colour) << "row " << row.y;
    EXPECT_EQ(buffer.At(0, row.y), row.colour) << "row " << row.y;
  }
  // Around the transparent labels' text the shading shows through on the window.
  UpdateWindow(form->hwnd());
  const Pixels shown = ReadWindow(form->hwnd());
  const RECT credit = form->lbl(9).Bounds();
  int shaded = 0, white = 0;
  for (int x = credit.left; x < credit.right; ++x) {
    const int y = credit.top + (credit.bottom - credit.top) / 2;
    const COLORREF pixel = shown.At(x, y);
    if (pixel == buffer.At(x, y)) ++shaded;
    if (pixel == RGB(255, 255, 255)) ++white;
  }
  EXPECT_GT(shaded, (credit.right - credit.left) / 3);
  EXPECT_GT(white, 0);
}

TEST_F(SettingsDialog, DemoSmearsThePhotographLeftUntilTheDialogCloses) {
  ASSERT_NE(form->Display.Picture(), nullptr);
  const Pixels photo = Read(form->Display.Picture());
  std::size_t blocksBeforeFirstTick = 1;
  Later early(500, [&] { blocksBeforeFirstTick = platform.CallsTo("BitBlt").size(); });
  Pixels during, repainted;
  Integer runningWhileOpen = 0;
  // Once the demo has smeared a while (more than 100 blocks; on a busy machine 2 s gave fewer).
  Once close([&] { return platform.CallsTo("BitBlt").size() > 100; },
             [&] {
               during = ReadWindow(form->Display.hwnd());
               // Repainted now, as when a window that covered it goes: the photograph as loaded.
               RedrawWindow(form->Display.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
               repainted = ReadWindow(form->Display.hwnd());
               runningWhileOpen = form->demo.Running;
               // As the close button does: the system's close command, then WM_CLOSE.
               PostMessageW(form->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
             });
  // Only for a demo that never smears: closed all the same, the count below fails.
  Later fallback(30000, [&] { PostMessageW(form->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); });
  form->ShowModal();

  EXPECT_FALSE(form->loaded());
  EXPECT_EQ(form->hwnd(), nullptr);
  EXPECT_EQ(blocksBeforeFirstTick, 0u);
  EXPECT_EQ(runningWhileOpen, True);
  EXPECT_EQ(form->demo.Running, False);
  EXPECT_FALSE(form->Timer1.Enabled());
  EXPECT_FALSE(form->Display.AutoRedraw());
  EXPECT_EQ(platform.CallsTo("ExitProcess").size(), 0u);  // Main ends the process, not the dialog

  const auto blits = platform.CallsTo("BitBlt");
  ASSERT_GT(blits.size(), 100u);
  int checked = 0;
  for (const std::string& call : blits) {
    long dest = 0, src = 0;
    int x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;
    unsigned long rop = 0;
    ASSERT_EQ(std::sscanf(call.c_str(), "BitBlt(%ld, %d, %d, %d, %d, %ld, %d, %d, %lu)", &dest, &x,
                          &y, &w, &h, &src, &sx, &sy, &rop),
              9)
        << call;
    EXPECT_EQ(dest, src);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_LT(x, sx);
    EXPECT_GE(x, sx - 3);
    EXPECT_LE(std::abs(y - sy), 1);
    EXPECT_LE(sx, 434);
    EXPECT_LE(sy, 246);
    EXPECT_EQ(rop, static_cast<unsigned long>(SRCCOPY));
    if (++checked == 2000) break;
  }

  // The photograph smeared, its rightmost column untouched.
  int changed = 0, rightmostChanged = 0;
  for (int y = 0; y < 262; ++y) {
    for (int x = 0; x < 449; x += 3) changed += during.At(x, y) != photo.At(x, y);
    rightmostChanged += during.At(449, y) != photo.At(449, y);
  }
  EXPECT_GT(changed, 500);
  EXPECT_EQ(rightmostChanged, 0);
  int notPhoto = 0;
  for (int y = 0; y < 262; ++y) {
    for (int x = 0; x < 450; ++x) notPhoto += repainted.At(x, y) != photo.At(x, y);
  }
  EXPECT_EQ(notPhoto, 0) << "the repaint shows the photograph";

  // The closing zoom played after the demo stopped drawing.
  const auto zoom = platform.CallsTo("DrawAnimatedRects");
  EXPECT_EQ(zoom.size(), 2u);
}

TEST_F(SettingsDialog, EveryWayOfClosingEndsTheDemoAndTheModalShow) {
  struct Case {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Case cases[] = {
      {"system menu's close", WM_SYSCOMMAND, SC_CLOSE, 0},
      {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 0x20000000},  // bit 29: Alt is down
      {"close message", WM_CLOSE, 0, 0},
      {"end of the session", WM_ENDSESSION, TRUE, 0},
  };
  for (const Case& c : cases) {
    form = std::make_unique<Zoph_P>();
    platform.calls.clear();
    Integer runningBefore = 0;
    bool neededFallback = false;
    // Once the demo runs (after the opening zoom; on a busy machine 1.3 s were too few).
    Once close([&] { return form->demo.Running == True; },
               [&] {
                 runningBefore = form->demo.Running;
                 SendMessageW(form->hwnd(), c.msg, c.wParam, c.lParam);
               });
    // Only for a demo that never runs or a close that fails.
    Later fallback(30000, [&] {
      neededFallback = form->loaded();
      if (neededFallback) form->Unload();
    });
    form->ShowModal();
    EXPECT_FALSE(neededFallback) << c.what;
    EXPECT_EQ(runningBefore, True) << c.what;
    EXPECT_EQ(form->demo.Running, False) << c.what;
    EXPECT_FALSE(form->loaded()) << c.what;
    EXPECT_EQ(platform.CallsTo("DrawAnimatedRects").size(), 2u) << c.what;
    EXPECT_TRUE(platform.CallsTo("ExitProcess").empty()) << c.what;
  }
}

// Asked whether the session may end, the dialog agrees and stays; a session that then does not
// end leaves it open, one that ends closes it.
TEST_F(SettingsDialog, OnlyASessionThatReallyEndsClosesIt) {
  LRESULT answer = -1;
  bool openAfterQuery = false, openAfterRefusal = false;
  Later ask(300, [&] {
    answer = SendMessageW(form->hwnd(), WM_QUERYENDSESSION, 0, 0);
    openAfterQuery = form->loaded();
    SendMessageW(form->hwnd(), WM_ENDSESSION, FALSE, 0);
    openAfterRefusal = form->loaded();
    SendMessageW(form->hwnd(), WM_ENDSESSION, TRUE, 0);
  });
  bool neededFallback = false;
  Later fallback(4000, [&] {
    neededFallback = form->loaded();
    if (neededFallback) form->Unload();
  });
  form->ShowModal();
  EXPECT_FALSE(neededFallback) << "the session's end closed it";
  EXPECT_EQ(answer, TRUE);
  EXPECT_TRUE(openAfterQuery);
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(platform.CallsTo("DrawAnimatedRects").size(), 2u) << "closed once, with its zoom";
}

// The system asks another program's window whether the session may end, and then ends it:
// messages sent from another thread, which the modal show takes inside its wait.
struct SessionEnd {
  HWND dialog = nullptr;
  LRESULT answer = -1;
  DWORD endedAt = 0;
  static DWORD WINAPI Run(void* self) {
    auto& s = *static_cast<SessionEnd*>(self);
    Sleep(300);  // before Timer1's first tick: the dialog only waits for messages
    s.answer = SendMessageW(s.dialog, WM_QUERYENDSESSION, 0, 0);
    SendMessageW(s.dialog, WM_ENDSESSION, s.answer != 0, 0);
    s.endedAt = GetTickCount();
    return 0;
  }
};

TEST_F(SettingsDialog, TheSessionsEndFromOutsideEndsTheModalShowAtOnce) {
  SessionEnd end;
  bool neededFallback = false;
  Later fallback(5000, [&] {
    neededFallback = form->loaded();
    if (neededFallback) form->Unload();
  });
  HANDLE system = nullptr;
  Later start(1, [&] {
    end.dialog = form->hwnd();
    system = CreateThread(nullptr, 0, SessionEnd::Run, &end, 0, nullptr);
  });
  form->ShowModal();
  const DWORD returnedAt = GetTickCount();
  // The other thread's send returns when the dialog has answered, a moment before or after the
  // modal show does.
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(WaitForSingleObject(system, 5000), WAIT_OBJECT_0);
  CloseHandle(system);
  EXPECT_FALSE(neededFallback);
  EXPECT_EQ(end.answer, TRUE);
  EXPECT_FALSE(form->loaded());
  EXPECT_EQ(platform.CallsTo("DrawAnimatedRects").size(), 2u);
  ASSERT_NE(end.endedAt, 0u);
  EXPECT_LT(static_cast<LONG>(returnedAt - end.endedAt), 500)
      << "the modal show waited on after the dialog went";
}

TEST_F(SettingsDialog, ExitUnloadsWithTheClosingZoomThenEndsTheProcess) {
  struct Case {
    const char* what;
    unsigned clickAfterMs;
  };
  const Case cases[] = {{"before the first tick", 400}, {"while the demo runs", 1500}};
  for (const Case& c : cases) {
    form = std::make_unique<Zoph_P>();
    platform.calls.clear();
    Integer runningAtClick = 0;
    // The pointer rests on the button first, as a user's would: the hover poll sees it there.
    Later hover(c.clickAfterMs - 250, [&] {
      RECT button{};
      GetWindowRect(form->Cmd_Can.hwnd(), &button);
      SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    });
    Later click(c.clickAfterMs, [&] {
      runningAtClick = form->demo.Running;
      ClickAt(form->Cmd_Can.hwnd(), 40, 12);
    });
    EXPECT_THROW(form->ShowModal(), ProcessExited) << c.what;
    EXPECT_EQ(runningAtClick, c.clickAfterMs > 1000 ? True : False) << c.what;
    EXPECT_EQ(form->demo.Running, False) << c.what;
    EXPECT_FALSE(form->loaded()) << c.what;
    EXPECT_EQ(form->hwnd(), nullptr) << c.what;
    ASSERT_FALSE(platform.calls.empty());
    EXPECT_EQ(platform.calls.back(), "ExitProcess(0)") << c.what;
    // The closing zoom, then the end of the process; the demo drew nothing in between.
    const auto zoom = std::find_if(
        platform.calls.rbegin(), platform.calls.rend(),
        [](const std::string& call) { return call.rfind("DrawAnimatedRects(", 0) == 0; });
    ASSERT_NE(zoom, platform.calls.rend()) << c.what;
    for (auto later = platform.calls.rbegin(); later != zoom; ++later) {
      EXPECT_EQ(later->rfind("BitBlt(", 0), std::string::npos) << c.what;
    }
    EXPECT_EQ(platform.CallsTo("DrawAnimatedRects").size(), 2u) << c.what;
  }
}

TEST_F(SettingsDialog, LinkOpensTheAddressUnderAnHourglass) {
  std::vector<forms::MousePointer> pointerDuringCall;
  std::vector<HCURSOR> cursorDuringCall;
  platform.script.shellExecute = [&](const char*) -> std::intptr_t {
    pointerDuringCall.push_back(testing::MousePointerNow());
    cursorDuringCall.push_back(GetCursor());
    return 2;  // SE_ERR_FNF: nothing registered; the pointer still comes back
  };
  form->Show();
  SetForegroundWindow(form->hwnd());
  const RECT link = form->lbl_URL.Bounds();
  const POINT onLink{(link.left + link.right) / 2, (link.top + link.bottom) / 2};
  // The real pointer rests on the link, so that the screen shows the cursor the label asks for.
  POINT onScreen = onLink;
  ClientToScreen(form->hwnd(), &onScreen);
  SetCursorPos(onScreen.x, onScreen.y);
  const HCURSOR hand = form->lbl_URL.MouseCursor();
  // The screen shows the label's cursor once the pointer's messages have come.
  auto showsHand = [&] {
    for (int i = 0; i < 100 && GetCursor() != hand; ++i) {
      forms::Process::DoEvents();
      Sleep(10);
    }
    return GetCursor() == hand;
  };
  ASSERT_TRUE(showsHand());
  ClickAt(form->hwnd(), onLink.x, onLink.y);
  const std::string hwnd = testing::HandleNumber(form->hwnd());
  EXPECT_EQ(platform.CallsTo("ShellExecuteA"),
            std::vector<std::string>{"ShellExecuteA(" + hwnd +
                                     ", open, http://www.example.com/telvik/, , , 1)"});
  EXPECT_EQ(pointerDuringCall, std::vector<forms::MousePointer>{forms::MousePointer::Hourglass});
  EXPECT_EQ(cursorDuringCall,
            std::vector<HCURSOR>{LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT))});
  EXPECT_EQ(testing::MousePointerNow(), forms::MousePointer::Default);
  EXPECT_TRUE(showsHand()) << "afterwards the label's own cursor is back on the screen";

  // The credit line is no link.
  const RECT credit = form->lbl(9).Bounds();
  ClickAt(form->hwnd(), (credit.left + credit.right) / 2, (credit.top + credit.bottom) / 2);
  EXPECT_EQ(platform.CallsTo("ShellExecuteA").size(), 1u);
}

}  // namespace
}  // namespace orvane::settings
