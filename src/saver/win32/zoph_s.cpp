#include "saver/win32/zoph_s.h"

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
  forms::PixelArea pixels{};
  Step([&] { pixels = ScreenToCover(); });
  if (NothingToCover(pixels)) LeaveSaver(storm_.Running, *this);
  const forms::TwipsArea screen = forms::AreaInTwips(pixels, TwipsPerPixelX(), TwipsPerPixelY());
  Step([&] { SetWidth(screen.width); });
  Step([&] { SetHeight(screen.height); });
  Step([&] { storm_.ScreenW = ScreenPixels(screen.width, TwipsPerPixelX()); });
  Step([&] { storm_.ScreenH = ScreenPixels(screen.height, TwipsPerPixelY()); });
  Step([&] { Display.SetWidth(storm_.ScreenW); });
  Step([&] { Display.SetHeight(storm_.ScreenH); });
  Step([&] { Master.SetWidth(storm_.ScreenW); });
  Step([&] { Master.SetHeight(storm_.ScreenH); });
  Step([&] { Move(screen.left, screen.top); });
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
  // Wine would put the first paint on the screen half done, a black frame before the snapshot;
  // showing what is drawn now makes it hold back the showing's paints until the messages below
  // put them on the screen together.
  Step([] { forms::Process::ShowDrawing(); });
  Step([&] { Show(); });
  Step([] { forms::Process::DoEvents(); });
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

// Only the part taken from within Display: what a copy would take from past its edge is left as
// it was, where Wine's BitBlt on a window fills it with black below the bottom edge.
void Zoph_S::CopyBlock(const storm::BlockCopy& copy) {
  const auto part = storm::SourceWithin(copy, storm_.ScreenW, storm_.ScreenH);
  if (!part) return;
  const Long destination = ToLong(Display.dc());
  const Long source = ToLong(Display.dc());
  Api().BitBlt(destination, part->x, part->y, part->width, part->height, source, part->srcX,
               part->srcY, kSrcCopy);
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
  Step([&] { SetWindowStateNormal(); });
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
