// The Command button on a real form: each skin painted pixel for pixel from the skin files over
// the gradient face, the caption, the transparent background and real mouse input.
#include "button/win32/command.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command_access.h"
#include "forms/win32/form.h"
#include "forms/win32/process.h"
#include "pump.h"
#include "resources/resource_ids.h"
#include "screen_pixels.h"
#include "skin_names.h"
#include "wine_platform.h"

namespace orvane::button {
namespace {

using testing::Pump;

using button::Skin;

constexpr COLORREF kFormColour = RGB(128, 128, 128);
constexpr int kLeft = 40, kTop = 30;  // the button's place on the form, pixels
constexpr int kW = 81, kH = 25;       // 1215 x 375 twips

const forms::Font kGothic{.name = kGothicFontName, .size = 9.75f, .charset = 128};

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::string Text(const Rgb& c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
  return s;
}

// A 64 x 25, 24-bit skin file as the program carries it.
struct SkinFile {
  std::vector<unsigned char> bytes;
  int width = 0, height = 0;
  Rgb At(int x, int y) const {
    const std::size_t offset = bytes[10] | (bytes[11] << 8) | (bytes[12] << 16);
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t at = offset + static_cast<std::size_t>(height - 1 - y) * stride +
                           static_cast<std::size_t>(x) * 3;
    return Rgb{bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

// The skin as the art files hold it, read from the source tree rather than from the resources,
// so that a resource pointing at the wrong picture shows. The focused-and-hovered skin is the
// hover skin's picture.
SkinFile LoadSkinFile(Skin skin) {
  constexpr std::array<const char*, 6> files = {"skin_normal.bmp",   "skin_highlight.bmp",
                                                "skin_pressed.bmp",  "skin_disable.bmp",
                                                "skin_selected.bmp", "skin_highlight.bmp"};
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/src/resources/art/" +
                       files[static_cast<std::size_t>(skin)],
                   std::ios::binary);
  SkinFile file;
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (file.bytes.size() < 26) return file;
  std::memcpy(&file.width, &file.bytes[18], 4);
  std::memcpy(&file.height, &file.bytes[22], 4);
  return file;
}

// What the screen shows of the button.
struct Shot {
  testing::Pixels pixels;
  Rgb At(int x, int y) const {
    const COLORREF c = pixels.At(x, y);
    return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
  }
  friend bool operator==(const Shot&, const Shot&) = default;
};

Shot Grab(HWND form) {
  Pump(30);
  POINT origin{kLeft, kTop};
  ClientToScreen(form, &origin);
  return Shot{testing::ReadScreen(RECT{origin.x, origin.y, origin.x + kW, origin.y + kH})};
}

// The real binding, with a log of the platform calls.
struct LoggedPlatform {
  testing::WinePlatform recorder;
  ScopedPlatform use{recorder};
};

class TestForm final : public forms::Form {
 public:
  LoggedPlatform platform;
  TestForm()
      : Form(forms::FormSettings{.caption = L"button test",
                                 .backColor = kFormColour,
                                 .left = 3000,
                                 .top = 2250,
                                 .clientWidth = 200 * 15,
                                 .clientHeight = 100 * 15}) {}
  Command button{*this, "Cmd_Can",
                 CommandSettings{.left = kLeft, .top = kTop, .width = kW, .height = kH},
                 PropertyBag{{"caption", std::wstring(L"Exit")}, {"font", kGothic}}};
};

// Checks a shot against a skin: corners and side bands copied as they are, the top and bottom
// bands stretched 56 -> 73 pixels, and the face the vertical gradient.
void ExpectSkin(const Shot& shot, Skin skin, bool hot) {
  const SkinFile file = LoadSkinFile(skin);
  ASSERT_EQ(file.width, 64);
  ASSERT_EQ(file.height, 25);
  int wrong = 0;
  auto expect = [&](int x, int y, const std::vector<Rgb>& allowed, const char* what) {
    for (const Rgb& a : allowed)
      if (shot.At(x, y) == a) return;
    if (++wrong <= 5) {
      ADD_FAILURE() << SkinName(skin) << " " << what << " at (" << x << "," << y
                    << "): " << Text(shot.At(x, y)) << ", skin " << Text(allowed.front());
    }
  };
  for (int y = 0; y < kH; ++y) {
    const bool band = y < 4 || y > 20;
    for (int x = 0; x < 4; ++x) {
      expect(x, y, {file.At(x, y)}, band ? "corner" : "left band");
      expect(kW - 4 + x, y, {file.At(60 + x, y)}, band ? "corner" : "right band");
    }
    if (!band) continue;
    for (int x = 4; x < kW - 4; ++x) {
      // Nearest-neighbour stretching: within one pixel of the proportional column.
      const int f = 4 + (x - 4) * 56 / 73;
      std::vector<Rgb> nearby;
      for (int sx = f - 1; sx <= f + 1; ++sx)
        if (sx >= 4 && sx <= 59) nearby.push_back(file.At(sx, y));
      expect(x, y, nearby, "stretched band");
    }
  }
  // The face, away from the caption: white to lavender grey down the control, or swapped.
  const Rgb white{255, 255, 255}, lavender{198, 197, 215};
  const Rgb top = hot ? lavender : white, bottom = hot ? white : lavender;
  for (int y = 4; y <= 20; ++y) {
    const Rgb want{top.r + (bottom.r - top.r) * y / 24, top.g + (bottom.g - top.g) * y / 24,
                   top.b + (bottom.b - top.b) * y / 24};
    for (int x : {4, 10, 20, 60, 70, 76}) {
      const Rgb got = shot.At(x, y);
      if (std::abs(got.r - want.r) > 3 || std::abs(got.g - want.g) > 3 ||
          std::abs(got.b - want.b) > 3) {
        if (++wrong <= 5) {
          ADD_FAILURE() << SkinName(skin) << " face at (" << x << "," << y << "): " << Text(got)
                        << ", gradient " << Text(want);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << SkinName(skin);
}

HWND ButtonWindow(TestForm& form) {
  return form.button.hwnd();
}

void MoveOver(TestForm& form, int x, int y) {
  POINT at{x, y};
  ClientToScreen(form.hwnd(), &at);
  SetCursorPos(at.x, at.y);
}

TEST(CommandPixels, EachSkinOverTheGradient) {
  TestForm form;
  int clicks = 0;
  form.button.onClick = [&] { ++clicks; };
  form.Show();
  SetForegroundWindow(form.hwnd());  // an active form, as the user's clicks find it
  HWND b = ButtonWindow(form);
  MoveOver(form, 150, 80);  // away from the button
  Pump(150);

  ExpectSkin(Grab(form.hwnd()), Skin::Normal, false);
  form.button.Initialize();
  // The pointer rests on the button, so the hover timer keeps the hover while pictures are taken.
  MoveOver(form, kLeft + 5, kTop + 5);
  SendMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(CommandTestAccess::Core(form.button).buttonState(), button::kStateHovered);
  ExpectSkin(Grab(form.hwnd()), Skin::HighLight, true);
  SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));  // focus, then press
  EXPECT_EQ(CommandTestAccess::Core(form.button).buttonState(), button::kStateFocusedHovered);
  ExpectSkin(Grab(form.hwnd()), Skin::Pressed, true);
  SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(clicks, 1);
  ExpectSkin(Grab(form.hwnd()), Skin::HighLightSelect, true);
  MoveOver(form, 150, 80);
  Pump(250);  // the pointer is over the form: the next tick ends the hover
  EXPECT_EQ(CommandTestAccess::Core(form.button).buttonState(), button::kStateFocused);
  ExpectSkin(Grab(form.hwnd()), Skin::Selected, false);
  form.button.SetEnabled(False);
  ExpectSkin(Grab(form.hwnd()), Skin::Disable, false);
  // Every paint fills the face through the seam, as a vertical gradient of two vertices.
  const auto fills = form.platform.recorder.CallsTo("GradientFill");
  ASSERT_EQ(fills.size(), 8u);  // two at load (stored properties, then the size), one per skin
  EXPECT_EQ(std::count(fills[0].begin(), fills[0].end(), '['), 2) << fills[0];
  EXPECT_TRUE(fills[0].ends_with("], 1, 1)")) << fills[0];
  form.Unload();
}

TEST(CommandPixels, TheSkinsFaceNeverReachesTheScreen) {
  TestForm form;
  form.Show();
  const Shot before = Grab(form.hwnd());
  // The normal skin with its face (x 4 to 59, y 4 to 20) painted red.
  forms::PicturePtr red = forms::Picture::FromResource(IDR_SKIN_NORMAL);
  ASSERT_NE(red, nullptr);
  const RECT face{4, 4, 60, 21};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(red->dc(), &face, brush);
  DeleteObject(brush);
  CommandTestAccess::SetSkinPicture(form.button, Skin::Normal, red);
  form.button.SetEnabled(True);  // repaints Normal
  const Shot after = Grab(form.hwnd());
  EXPECT_TRUE(after == before);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_NE(after.At(x, y), (Rgb{255, 0, 0})) << x << "," << y;
  form.Unload();
}

int Count(const Shot& shot, const Rgb& colour, int y0 = 4, int y1 = 21) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 4; x < kW - 4; ++x) n += shot.At(x, y) == colour ? 1 : 0;
  return n;
}

TEST(CommandPixels, CaptionRendersInTheGothicFaceAndGreysWhenDisabled) {
  TestForm form;
  form.Show();
  const Shot enabled = Grab(form.hwnd());
  EXPECT_GT(Count(enabled, Rgb{0, 0, 0}), 15) << "\"Exit\" in black";
  EXPECT_EQ(CommandTestAccess::Caption(form.button).Top(), 80);
  form.button.SetEnabled(False);
  const Shot disabled = Grab(form.hwnd());
  EXPECT_EQ(Count(disabled, Rgb{0, 0, 0}), 0);
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  EXPECT_GT(Count(disabled, Rgb{GetRValue(grey), GetGValue(grey), GetBValue(grey)}), 15);
  ExpectSkin(disabled, Skin::Disable, false);

  // The face name resolves to a Japanese Gothic font with the Shift-JIS set.
  HDC dc = GetDC(nullptr);
  HFONT font = forms::CreateFontFor(kGothic);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  form.Unload();
}

TEST(CommandPixels, TransparentBackgroundShowsTheFormAroundTheCaption) {
  TestForm form;
  form.Show();
  form.button.SetVisible(0);
  const Shot clear = Grab(form.hwnd());
  EXPECT_EQ(form.button.Visible(), 0);
  const int formPixels = Count(clear, Rgb{128, 128, 128}, 0, kH);
  EXPECT_GT(formPixels, (kW - 8) * kH - 150) << "the form shows through";
  EXPECT_GT(Count(clear, Rgb{0, 0, 0}), 15) << "the caption stays";
  EXPECT_EQ(clear.At(0, 0), (Rgb{128, 128, 128}));
  EXPECT_EQ(clear.At(40, 22), (Rgb{128, 128, 128}));
  form.button.SetVisible(1);
  ExpectSkin(Grab(form.hwnd()), Skin::Normal, false);
  form.Unload();
}

// Real pointer input: hover begins with the move, a click raises Click, leaving ends the hover
// within a tick; over the caption the hover stays.
TEST(CommandInput, PointerAndButtons) {
  TestForm form;
  int clicks = 0;
  form.button.onClick = [&] { ++clicks; };
  form.Show();
  form.button.Initialize();
  SetForegroundWindow(form.hwnd());
  MoveOver(form, 150, 80);
  Pump(150);
  MoveOver(form, kLeft + 40, kTop + 12);  // on the caption text
  Pump(250);
  EXPECT_EQ(CommandTestAccess::Core(form.button).buttonState(), button::kStateHovered)
      << "the caption counts as the button";
  MoveOver(form, kLeft + 5, kTop + 8);  // on the caption's box: it passes its events on
  Pump(50);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Pump(50);
  EXPECT_EQ(CommandTestAccess::Core(form.button).buttonState(), button::kStateFocusedHovered);
  EXPECT_EQ(CommandTestAccess::Core(form.button).mouseIsDown(), True);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Pump(50);
  EXPECT_EQ(clicks, 1);
  MoveOver(form, 150, 80);
  Pump(250);
  EXPECT_EQ(CommandTestAccess::Core(form.button).buttonState(), button::kStateFocused);

  // Press on the frame (outside the caption), drag out past a tick, release outside: no click.
  MoveOver(form, kLeft + 5, kTop + 2);
  Pump(50);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  Pump(50);
  MoveOver(form, 150, 80);
  Pump(250);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Pump(50);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(CommandTestAccess::Core(form.button).mouseIsDown(), False);
  EXPECT_EQ(GetCapture(), nullptr) << "the mouse is let go";

  // A right-button click over the hovered button is a click too.
  MoveOver(form, kLeft + 70, kTop + 20);
  Pump(50);
  mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
  Pump(50);
  EXPECT_EQ(clicks, 2);
  form.Unload();
}

}  // namespace
}  // namespace orvane::button
