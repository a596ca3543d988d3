#include "saver/win32/saver_form.h"

#include <cstdint>
#include <memory>

#include "core/steps.h"
#include "forms/win32/process.h"
#include "forms/win32/screen.h"
#include "platform/platform.h"
#include "saver/screen_size.h"

namespace orvane::saver {
namespace {

forms::FormSettings SaverSettings() {
  forms::FormSettings s;
  s.caption = L"Orvane_main";  // the title by which a second start finds the running saver
  s.border = forms::BorderStyle::None;
  s.controlBox = false;
  s.showInTaskbar = false;
  s.keyPreview = true;
  // As the system's own savers: a window of another program that comes up without taking the
  // foreground (a tooltip, a splash) stays under the storm; only topmost ones show above it.
  s.topmost = true;
  s.autoRedraw = true;
  s.backColor = GetSysColor(COLOR_WINDOW);
  s.left = 0;
  s.top = 0;
  s.clientWidth = 3315;
  s.clientHeight = 2040;
  return s;
}

}  // namespace

Zoph_S::Zoph_S() : Form(SaverSettings()) {
  Display.onClick = [this] { OnDisplayClick(); };
}

forms::PictureBoxSettings Zoph_S::DesignedBox(Single left, bool visible) {
  forms::PictureBoxSettings s;
  s.left = left;
  s.top = 16;
  s.width = 69;
  s.height = 61;
  s.visible = visible;
  s.autoRedraw = true;  // Master's never-visible bitmap holds the snapshot
  s.backColor = RGB(0, 0, 0);
  return s;
}

void Zoph_S::OnLoad() {
  ShowSnapshot();
  RunStorm();
}

void Zoph_S::ShowSnapshot() {
  using forms::Screen::TwipsPerPixelX;
  using forms::Screen::TwipsPerPixelY;
  // The saver's screen is every monitor: the virtual screen, the primary monitor alone when
  // there is only one. With nothing to cover the storm would run on for good in a window no one
  // sees: the saver ends at once, before anything is shown.
  ScreenReport reported{};
  Step([&] { reported = ReadScreen(); });
  if (NothingToCover(reported)) LeaveSaver(storm_.Running, *this);
  covered_ = ScreenToCover(reported);
  const forms::TwipsArea screen = forms::AreaInTwips(covered_, TwipsPerPixelX(), TwipsPerPixelY());
  Step([&] { CoverScreen(); });
  Step([&] { storm_.ScreenW = ScreenPixels(screen.width, TwipsPerPixelX()); });
  Step([&] { storm_.ScreenH = ScreenPixels(screen.height, TwipsPerPixelY()); });
  Step([&] { Display.SetWidth(storm_.ScreenW); });
  Step([&] { Display.SetHeight(storm_.ScreenH); });
  Step([&] { Master.SetWidth(storm_.ScreenW); });
  Step([&] { Master.SetHeight(storm_.ScreenH); });
  Step([&] { Display.Move(0, 0); });

  // One copy of the whole screen, before the form is first shown, into Master's back buffer;
  // Display shows that same bitmap as its picture. The desktop's device context counts from the
  // primary monitor's corner, so the copy starts at the virtual screen's.
  Long desktop = 0;
  Long desktopDc = 0;
  Integer cornerX = 0, cornerY = 0;
  Step([&] { cornerX = ScreenPixels(screen.left, TwipsPerPixelX()); });
  Step([&] { cornerY = ScreenPixels(screen.top, TwipsPerPixelY()); });
  Step([&] { desktop = Api().GetDesktopWindow(); });
  Step([&] { desktopDc = Api().GetDC(desktop); });
  Step([&] {
    const Long master = ToLong(Master.dc());
    Api().BitBlt(master, 0, 0, storm_.ScreenW, storm_.ScreenH, desktopDc, cornerX, cornerY,
                 kSrcCopy);
  });
  Step([&] { Display.SetPicture(Master.Image()); });
  Step([&] { Api().ReleaseDC(desktop, desktopDc); });

  Step([&] { SetWindowStateNormal(); });
  // The first thing on the screen is the desktop. Wine puts a shown window's drawing on the
  // screen whenever its thread waits on another (as taking activation does) or ends a paint long
  // after it last looked for messages, black where nothing is drawn yet. So the window takes
  // activation, and with it the keys, while it is still hidden; shown, it has the snapshot
  // painted before anything else, the form's own paint (under Display, which covers it)
  // included. Showing what is drawn now first makes Wine hold back the paints' own showing until
  // the messages below put them on the screen together.
  Step([] { forms::Process::ShowDrawing(); });
  Step([&] {
    Activate();
    ShowInactive();
    Display.Refresh();
  });
  SetTimer(hwnd(), kWatchTimer, kWatchMilliseconds, nullptr);
  Step([] { forms::Process::DoEvents(); });
}

void Zoph_S::CoverScreen() {
  const forms::TwipsArea screen = forms::AreaInTwips(covered_, forms::Screen::TwipsPerPixelX(),
                                                     forms::Screen::TwipsPerPixelY());
  SetWidth(screen.width);
  SetHeight(screen.height);
  Move(screen.left, screen.top);
}

LRESULT Zoph_S::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_DISPLAYCHANGE && (msg != WM_TIMER || wParam != kWatchTimer)) {
    return Form::OnMessage(msg, wParam, lParam);
  }
  ConfirmOnTop();
  CheckScreen();
  return 0;
}

void Zoph_S::CheckScreen() {
  const ScreenReport now = ReadScreen();
  if (!ScreenChanged(covered_, now)) return;
  // Where a password is asked, it is asked over the screen as it is now, and a refusal storms on
  // over it.
  covered_ = ScreenToCover(now);
  EndSaver();
}

void Zoph_S::RunStorm() {
  StartStorm();
  while (storm_.Running == True) StormPass();
  // Not reached while the process lives: leaving the saver ends it inside a pass.
  Step([&] { Unload(); });
}

void Zoph_S::StartStorm() {
  // From now on the copies go straight to the window; a repaint shows the clean snapshot.
  Step([&] { Display.SetAutoRedraw(false); });
  storm::StartStorm(storm_);
}

void Zoph_S::StormPass() {
  storm::DrawPass(storm_, *this);
}

// The device contexts are read afresh for every copy, the destination's first.
void Zoph_S::CopySnapshot(const storm::SnapshotCopy& copy) {
  const Long destination = ToLong(Display.dc());
  const Long source = ToLong(Master.dc());
  Api().BitBlt(destination, copy.x, copy.y, copy.width, copy.height, source, 0, 0, kSrcCopy);
}

void Zoph_S::CopyBlock(const storm::BlockCopy& copy) {
  const Long destination = ToLong(Display.dc());
  const Long source = ToLong(Display.dc());
  Api().BitBlt(destination, copy.x, copy.y, copy.width, copy.height, source, copy.srcX, copy.srcY,
               kSrcCopy);
}

void Zoph_S::ShowClean() {
  Display.SetPicture(Master.Image());
  // Painted now rather than after the pause, so that the clean picture is what the pause shows.
  Display.Refresh();
}

// No message is processed meanwhile.
void Zoph_S::Pause(long micros) {
  Api().Sleep(static_cast<std::uint32_t>(micros / 1000));
}

void Zoph_S::ReadEvents() {
  forms::Process::DoEvents();
}

void Zoph_S::ShowAgain() {
  ReturnToTopLevel();
  Step([&] { SetWindowStateNormal(); });
  Step([&] { CoverScreen(); });
  Step([&] { Show(); });
  Step([&] { Activate(); });
}

std::u16string Zoph_S::CommandText() {
  return forms::Process::CommandText();
}

void LoadSaver() {
  const auto form = std::make_unique<Zoph_S>();
  form->Load();
}

}  // namespace orvane::saver
