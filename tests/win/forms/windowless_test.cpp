// Labels, line shapes and fonts on a real form: painted over the form's back buffer, given the
// form's mouse first.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/win32/form.h"
#include "forms/win32/label.h"
#include "forms/win32/line.h"
#include "forms/win32/process.h"
#include "pump.h"
#include "screen_pixels.h"
#include "test_form.h"

namespace orvane::forms {
namespace {

using testing::ClientOnScreen;
using testing::Pixels;
using testing::Pump;
using testing::ReadScreen;

constexpr COLORREF kBack = RGB(200, 0, 0);

class TestForm final : public Form {
 public:
  TestForm() : Form(testing::PlainForm(L"windowless test", 300, 200, kBack)) {}
  int clicks = 0;

 protected:
  void OnClick() override { ++clicks; }
};

// The form's client area as it is on the screen, pixel by pixel.
Pixels Grab(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(50);
  return ReadScreen(ClientOnScreen(hwnd));
}

int CountIn(const Pixels& c, const RECT& r, COLORREF color) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += c.At(x, y) == color ? 1 : 0;
  return n;
}

const Font kGothic{.name = kGothicFontName, .size = 9.75f, .charset = 128};

// A transparent caption in the dialog's face, at a place in the form's pixels.
LabelSettings GothicCaption(Single left, Single top, Single width, Single height,
                            std::wstring caption) {
  return LabelSettings{.left = left,
                       .top = top,
                       .width = width,
                       .height = height,
                       .caption = std::move(caption),
                       .font = kGothic,
                       .transparent = true};
}

TEST(Windowless, TransparentLabelShowsTheBackBufferAroundItsText) {
  TestForm form;
  LabelSettings white = GothicCaption(20, 20, 200, 30, L"Designed by Telvik");
  white.foreColor = RGB(255, 255, 255);
  Label label(form, "lbl", white);
  Label opaque(form, "box",
               LabelSettings{.left = 20,
                             .top = 100,
                             .width = 50,
                             .height = 20,
                             .caption = L"",
                             .backColor = RGB(0, 0, 255)});
  form.Show();
  // Something drawn into the back buffer must show around the text, not a label background.
  form.DrawLine(0, 25, 299, 25, RGB(0, 200, 0));
  const Pixels c = Grab(form.hwnd());
  const RECT text{20, 20, 220, 50};
  EXPECT_GT(CountIn(c, text, RGB(255, 255, 255)), 20) << "the caption is drawn";
  EXPECT_GT(CountIn(c, text, kBack), 3000) << "the form shows around the text";
  EXPECT_EQ(c.At(215, 25), RGB(0, 200, 0)) << "the back buffer's drawing shows through";
  EXPECT_EQ(CountIn(c, RECT{20, 100, 70, 120}, RGB(0, 0, 255)), 50 * 20) << "opaque label";
  form.Unload();
}

TEST(Windowless, AutoSizedLabelFitsItsText) {
  TestForm form;
  LabelSettings fitted = GothicCaption(10, 10, 3, 3, L"http://example.invalid/");
  fitted.transparent = false;
  fitted.autoSize = true;
  Label label(form, "lbl", fitted);
  EXPECT_GT(label.Width(), 60);
  EXPECT_GE(label.Height(), 12);
  EXPECT_LE(label.Height(), 20);
  const Single oneLine = label.Width();
  label.SetCaption(L"http://example.invalid/a/longer/address");
  EXPECT_GT(label.Width(), oneLine);
}

TEST(Windowless, LabelTakesTheFormsMouseAndShowsItsCursor) {
  TestForm form;
  HCURSOR hand = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
  Label label(form, "lbl",
              LabelSettings{.left = 50,
                            .top = 50,
                            .width = 100,
                            .height = 20,
                            .caption = L"link",
                            .transparent = true,
                            .cursor = hand});
  int clicks = 0;
  std::vector<int> downs, moves, ups;
  label.onClick = [&] { ++clicks; };
  label.onMouseDown = [&](int b, int, Single x, Single y) {
    downs.push_back(b);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
  };
  label.onMouseMove = [&](int b, int, Single, Single) { moves.push_back(b); };
  label.onMouseUp = [&](int b, int, Single, Single) { ups.push_back(b); };
  form.Show();
  HWND h = form.hwnd();
  SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(60, 55));
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 55));
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 150));  // dragged off: still ours
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(70, 60));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.clicks, 0) << "the form does not see the label's click";
  EXPECT_EQ(downs, std::vector<int>{kLeftButton});
  EXPECT_EQ(moves, (std::vector<int>{0, kLeftButton}));
  EXPECT_EQ(ups, std::vector<int>{kLeftButton});

  // Released off the label: no click. Right button: events but no click.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 55));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(250, 150));
  SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, 55));
  SendMessageW(h, WM_RBUTTONUP, 0, MAKELPARAM(60, 55));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups.back(), kRightButton);

  // Off the label the form has its mouse; a disabled label gives it back as well.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 150));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(250, 150));
  EXPECT_EQ(form.clicks, 1);
  label.SetEnabled(false);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 55));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(60, 55));
  EXPECT_EQ(form.clicks, 2);
  EXPECT_EQ(clicks, 1);
  label.SetEnabled(true);

  POINT over{60, 55};
  ClientToScreen(h, &over);
  SetCursorPos(over.x, over.y);
  SetForegroundWindow(h);
  Pump(50);
  SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), hand);
  form.Unload();
}

TEST(Windowless, DisabledLabelIsGreyed) {
  TestForm form;
  Label label(form, "lbl", GothicCaption(20, 20, 200, 30, L"Exit Exit Exit"));
  form.Show();
  const RECT text{20, 20, 220, 50};
  EXPECT_GT(CountIn(Grab(form.hwnd()), text, RGB(0, 0, 0)), 20);
  label.SetEnabled(false);
  const Pixels greyed = Grab(form.hwnd());
  EXPECT_EQ(CountIn(greyed, text, RGB(0, 0, 0)), 0);
  EXPECT_GT(CountIn(greyed, text, GetSysColor(COLOR_GRAYTEXT)), 20);
  form.Unload();
}

TEST(Windowless, HiddenInvertingLineLeavesNoTrace) {
  TestForm form;
  Line line(
      form, "line",
      LineSettings{.x1 = 10, .y1 = 150, .x2 = 200, .y2 = 150, .invert = true, .dotted = true});
  form.Show();
  const Pixels shown = Grab(form.hwnd());
  EXPECT_GT(CountIn(shown, RECT{10, 150, 201, 151}, RGB(55, 255, 255)), 50);  // inverted red
  line.SetVisible(false);
  const Pixels hidden = Grab(form.hwnd());
  EXPECT_EQ(CountIn(hidden, RECT{10, 150, 201, 151}, kBack), 191);
  form.Unload();
}

TEST(Font, GothicFaceAtNinePointSevenFiveIsThirteenPixelsHigh) {
  EXPECT_EQ(FontHeightPixels(kGothic), -13);
  HFONT handle = CreateFontFor(kGothic);
  ASSERT_NE(handle, nullptr);
  LOGFONTW lf{};
  GetObjectW(handle, sizeof(lf), &lf);
  EXPECT_EQ(lf.lfCharSet, 128);
  EXPECT_STREQ(lf.lfFaceName, kGothic.name.c_str());
  DeleteObject(handle);
}

}  // namespace
}  // namespace orvane::forms
