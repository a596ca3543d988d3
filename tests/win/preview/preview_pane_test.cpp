// The preview pane on real windows: a host window of this process stands in for the display
// settings' little monitor, the set-up runs on it as Main would run it, and the pane is read
// back pixel by pixel from the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/win32/form.h"
#include "forms/win32/picture.h"
#include "forms/win32/process.h"
#include "handle_number.h"
#include "preview/win32/preview_form.h"
#include "pump.h"
#include "resources/resource_ids.h"
#include "screen_pixels.h"
#include "wine_platform.h"

namespace orvane::preview {
namespace {

using testing::ClientOnScreen;
using testing::Pixels;
using testing::Pump;
using testing::ReadDc;
using testing::ReadScreen;

constexpr COLORREF kHostColor = RGB(255, 0, 255);  // shows through wherever the pane is not

LRESULT CALLBACK HostProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(kHostColor);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A borderless top-level window whose client area is the size given, like the monitor picture.
HWND MakeHost(int width, int height) {
  static const ATOM registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PreviewTestHost";
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    return RegisterClassW(&wc);
  }();
  (void)registered;
  HWND host = CreateWindowExW(0, L"PreviewTestHost", L"Host", WS_POPUP, 120, 90, width, height,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Not activated: Wine without a window manager takes seconds to destroy an active window.
  ShowWindow(host, SW_SHOWNOACTIVATE);
  UpdateWindow(host);
  return host;
}

std::u16string HandleText(HWND hwnd) {
  const std::string digits = std::to_string(reinterpret_cast<UINT_PTR>(hwnd));
  return std::u16string(digits.begin(), digits.end());
}

// The preview picture as this process's decoder draws it: what the pane must show.
const Pixels& Expected() {
  static const Pixels pixels = [] {
    const forms::PicturePtr picture = forms::Picture::FromResource(IDR_PREVIEW_JPG);
    if (picture == nullptr) return Pixels{};
    return ReadDc(picture->dc(), 0, 0, picture->width(), picture->height());
  }();
  return pixels;
}

struct Mismatches {
  int count = 0;
  std::string first;
  void Note(int x, int y, COLORREF seen, COLORREF wanted) {
    if (count++ == 0) {
      char text[96];
      std::snprintf(text, sizeof text, "at (%d, %d): %06lx instead of %06lx", x, y,
                    static_cast<unsigned long>(seen), static_cast<unsigned long>(wanted));
      first = text;
    }
  }
};

void CALLBACK CloseThePane(HWND host, UINT, UINT_PTR id, DWORD) {
  KillTimer(host, id);
  PostMessageW(FindWindowExW(host, nullptr, nullptr, L"Preview Window"), WM_CLOSE, 0, 0);
}

class PreviewPane : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Expected().width, 152);
    ASSERT_EQ(Expected().height, 112);
  }
  void TearDown() override {
    if (host_ != nullptr) DestroyWindow(host_);
    Pump(50);
  }

  // Runs the set-up on a fresh host of the client size given and returns the pane.
  HWND ShowIn(int width, int height) {
    host_ = MakeHost(width, height);
    Pump(100);
    {
      ScopedPlatform use(recorder_);
      SetUpPreview(HandleText(host_));
      Pump(300);
    }
    return FindWindowExW(host_, nullptr, nullptr, L"Preview Window");
  }

  HWND host_ = nullptr;
  testing::WinePlatform recorder_;
  // The pane's host check ticks whenever messages are processed: it always finds a seam.
  ScopedPlatform usePlatform_{recorder_};
};

TEST_F(PreviewPane, TheScreenReadsWhatIsDrawnOnIt) {
  // Without this the comparisons below could pass on a reader that sees nothing.
  host_ = MakeHost(152, 112);
  Pump(200);
  const Pixels before = ReadScreen(ClientOnScreen(host_));
  for (COLORREF c : before.values) ASSERT_EQ(c, kHostColor);
}

TEST_F(PreviewPane, IsAChildWindowCoveringTheHostsClientArea) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{152, 112}, Size{200, 150}, Size{100, 80}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    HWND pane = ShowIn(size.width, size.height);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(GetAncestor(pane, GA_PARENT), host_);
    EXPECT_NE(GetWindowLongW(pane, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_TRUE(IsWindowVisible(pane));
    wchar_t title[64] = {};
    GetWindowTextW(pane, title, 64);
    EXPECT_STREQ(title, L"Preview Window");
    RECT paneRect{};
    GetWindowRect(pane, &paneRect);
    const RECT client = ClientOnScreen(host_);
    EXPECT_EQ(paneRect.left, client.left);
    EXPECT_EQ(paneRect.top, client.top);
    EXPECT_EQ(paneRect.right, client.right);
    EXPECT_EQ(paneRect.bottom, client.bottom);
    // Nothing else of the set-up's own lies over the host or in the taskbar.
    EXPECT_EQ(FindWindowExW(host_, pane, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetWindowLongW(pane, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    DestroyWindow(host_);
    host_ = nullptr;
    Pump(50);
  }
}

TEST_F(PreviewPane, ShowsThePictureAtItsNaturalSizeFromTheTopLeftOnBlack) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{152, 112}, Size{200, 150}, Size{100, 80}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    ASSERT_NE(ShowIn(size.width, size.height), nullptr);
    const Pixels seen = ReadScreen(ClientOnScreen(host_));
    ASSERT_EQ(seen.width, size.width);
    ASSERT_EQ(seen.height, size.height);
    Mismatches picture, black;
    for (int y = 0; y < seen.height; ++y) {
      for (int x = 0; x < seen.width; ++x) {
        const bool inPicture = x < Expected().width && y < Expected().height;
        const COLORREF wanted = inPicture ? Expected().At(x, y) : RGB(0, 0, 0);
        if (seen.At(x, y) != wanted)
          (inPicture ? picture : black).Note(x, y, seen.At(x, y), wanted);
      }
    }
    EXPECT_EQ(picture.count, 0) << picture.first;
    EXPECT_EQ(black.count, 0) << black.first;
    DestroyWindow(host_);
    host_ = nullptr;
    Pump(50);
  }
}

TEST_F(PreviewPane, UnloadsWhenTheHostIsDestroyedAndLeavesNoForm) {
  HWND pane = ShowIn(152, 112);
  ASSERT_NE(pane, nullptr);
  const std::string paneHandle = testing::HandleNumber(pane);
  ASSERT_EQ(forms::Form::LoadedCount(), 1);
  {
    ScopedPlatform use(recorder_);
    DestroyWindow(host_);
    host_ = nullptr;
    Pump(50);
  }
  EXPECT_FALSE(IsWindow(pane));
  EXPECT_EQ(forms::Form::LoadedCount(), 0);
  EXPECT_EQ(recorder_.CallsTo("PostMessageA"),
            std::vector<std::string>{"PostMessageA(" + paneHandle + ", 16, 0, 0)"});
}

TEST_F(PreviewPane, UnloadsWhenTheHostClosesIt) {
  HWND pane = ShowIn(152, 112);
  ASSERT_NE(pane, nullptr);
  {
    ScopedPlatform use(recorder_);
    PostMessageW(pane, WM_CLOSE, 0, 0);
    Pump(100);
  }
  EXPECT_FALSE(IsWindow(pane));
  EXPECT_EQ(forms::Form::LoadedCount(), 0);
  EXPECT_TRUE(IsWindow(host_));  // the host lives on; only the pane is gone
  EXPECT_EQ(recorder_.CallsTo("PostMessageA").size(), 1u);
}

TEST_F(PreviewPane, TheMessageLoopEndsOnceThePaneIsGone) {
  HWND pane = ShowIn(152, 112);
  ASSERT_NE(pane, nullptr);
  // The host closes the pane a little later, from outside the pane's own handlers.
  SetTimer(host_, 1, 100, CloseThePane);
  ScopedPlatform use(recorder_);
  forms::Process::RunUntilNoForms();
  EXPECT_EQ(forms::Form::LoadedCount(), 0);
}

// A host whose process ended without destroying its windows: nothing tells the pane, which looks
// for its host once a second and unloads when it is gone, leaving no form to keep the process.
TEST_F(PreviewPane, UnloadsWhenItsHostIsGoneWithoutAWord) {
  HWND pane = ShowIn(152, 112);
  ASSERT_NE(pane, nullptr);
  const std::string lookForHost = "IsWindow(" + testing::HandleNumber(host_) + ")";
  recorder_.calls.clear();
  Pump(2100);
  const std::size_t looks = recorder_.CallsTo(lookForHost).size();
  EXPECT_GE(looks, 1u) << "it looks for its host while the host lives";
  EXPECT_LE(looks, 3u) << "at a slow pace";
  EXPECT_EQ(recorder_.calls.size(), looks) << "and does nothing else meanwhile";
  EXPECT_EQ(forms::Form::LoadedCount(), 1);

  testing::FakePlatform hostGone;
  hostGone.isWindow = [](Long) { return 0; };
  {
    ScopedPlatform use(hostGone);
    const DWORD start = GetTickCount();
    while (forms::Form::LoadedCount() > 0 && GetTickCount() - start < 3000) Pump(10);
  }
  EXPECT_EQ(forms::Form::LoadedCount(), 0);
  EXPECT_FALSE(IsWindow(pane));
  EXPECT_EQ(hostGone.CallsTo("IsWindow"), std::vector<std::string>{lookForHost});
}

TEST_F(PreviewPane, NeverTouchesTheCursor) {
  ASSERT_NE(ShowIn(200, 150), nullptr);
  {
    ScopedPlatform use(recorder_);
    DestroyWindow(host_);
    host_ = nullptr;
    Pump(50);
  }
  EXPECT_FALSE(recorder_.calls.empty());
  EXPECT_EQ(recorder_.CallsTo("ShowCursor"), std::vector<std::string>{});
  EXPECT_EQ(recorder_.CallsTo("SetParent").size(), 1u);
}

}  // namespace
}  // namespace orvane::preview
