// The saver's frames of a seeded storm: its form Zoph_S, on a screen of the picture's size, on
// the production platform, running its own passes with its own BitBlt copies on its Display
// window; after each count of passes the window's pixels, read back through GDI, written as a
// PPM (see frame_run.h). In this process, since Wine draws no pixels of another process's
// child window.
#include <windows.h>

#include <cstdio>
#include <string>

#include "forms/win32/process.h"
#include "frame_run.h"
#include "platform/win32/platform_win32.h"
#include "screen_pixels.h"
#include "test_saver.h"

namespace orvane::proof {
namespace {

RgbFrame FrameOf(const testing::Pixels& p) {
  RgbFrame frame{p.width, p.height, {}};
  for (const COLORREF c : p.values) {
    frame.pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  }
  return frame;
}

// The picture drawn into Master's back buffer in place of the desktop it took, and Display,
// which shows that bitmap, repainted from it.
bool ShowPicture(testing::TestSaver& saver, const RgbFrame& picture) {
  testing::MemorySurface surface(picture.width, picture.height);
  std::copy(picture.pixels.begin(), picture.pixels.end(), surface.bits());
  BitBlt(saver.Master.surface().dc(), 0, 0, picture.width, picture.height, surface.dc(), 0, 0,
         SRCCOPY);
  GdiFlush();
  InvalidateRect(saver.Display.hwnd(), nullptr, FALSE);
  forms::Process::DoEvents();
  const RgbFrame shown = FrameOf(testing::ReadWindow(saver.Display.hwnd()));
  return shown.width == picture.width && shown.height == picture.height &&
         shown.pixels == picture.pixels;
}

int Run(const FrameRun& run) {
  const auto picture = ReadPpm(run.picture);
  if (!picture) return Fail("cannot read the picture " + run.picture);
  ScopedPlatform production(Win32Platform());
  testing::TestSaver saver;
  saver.Load();
  int result = 0;
  if (saver.storm().ScreenW != picture->width || saver.storm().ScreenH != picture->height) {
    result = Fail("the screen is not the picture's size");
  } else if (!ShowPicture(saver, *picture)) {
    result = Fail("the saver does not show the picture");
  } else {
    StartedAt seeded(run.start);
    saver.StartStorm();
    result = WriteFrames(
        run,
        [&] {
          saver.StormPass();
          return saver.storm().Running == True;
        },
        [&] { return std::optional(FrameOf(testing::ReadWindow(saver.Display.hwnd()))); });
  }
  saver.Unload();
  return result;
}

}  // namespace
}  // namespace orvane::proof

int main(int argc, char** argv) {
  return orvane::proof::FrameWriterMain(argc, argv, orvane::proof::Run);
}
