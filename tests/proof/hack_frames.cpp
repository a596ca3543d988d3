// orvane's frames of a seeded storm: its StormWindow, on a window of its own the picture's size
// on $DISPLAY, copying on the X server as orvane does; after each count of passes the window's
// pixels, read back from the server, written as a PPM (see frame_run.h).
//
//   proof_hack_frames [--batch PASSES] PICTURE.ppm FOLDER HH:MM:SS.mmm PASSES...
//
// --batch is orvane's own: the scatter's passes a frame, the sweep's following them. A frame of
// several sweep passes shows what each would have left only once it ends, so its counts must
// be the ends of frames.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame_run.h"
#include "hack/options/options.h"
#include "hack/x11/connection.h"
#include "hack/x11/storm_window.h"
#include "hack/x11/target_window.h"
#include "x_pixels.h"

namespace orvane::proof {
namespace {

using hack::x11::Connection;
using hack::x11::TargetWindow;

bool Is24BitTrueColour(const TargetWindow& target) {
  const hack::PixelFormat& f = target.format;
  return target.depth == 24 && f.trueColour && f.redMask == 0xFF0000 && f.greenMask == 0x00FF00 &&
         f.blueMask == 0x0000FF;
}

int passesPerFrame = storm::kDefaultPassesPerFrame;

int Run(const FrameRun& run) {
  const auto picture = ReadPpm(run.picture);
  if (!picture) return Fail("cannot read the picture " + run.picture);
  const auto x = Connection::Open();
  if (!x) return Fail("cannot open the display");
  hack::Options options;
  options.delayMicros = 0;
  options.passesPerFrame = passesPerFrame;
  options.geometry = hack::Geometry{picture->width, picture->height, 0, 0};
  std::string error;
  const auto target = hack::x11::OpenTarget(*x, options, error);
  if (!target) return Fail(error);
  if (!Is24BitTrueColour(*target)) return Fail("the display is not 24-bit TrueColor");
  const xcb_pixmap_t pixmap = hack::x11::testing::PixmapOf(
      x->get(), target->window, {picture->width, picture->height, picture->pixels});

  StartedAt seeded(run.start);
  int result = 0;
  {
    hack::x11::StormWindow storm(*x, *target, pixmap, options);
    storm.Start();
    result = WriteFrames(
        run,
        [&] {
          storm.Pass();
          return storm.Running();
        },
        [&]() -> std::optional<RgbFrame> {
          const auto shown =
              hack::x11::testing::Read(x->get(), target->window, target->width, target->height);
          if (!shown) return std::nullopt;
          return RgbFrame{shown->width, shown->height, shown->pixels};
        });
    storm.Finish();
  }
  xcb_free_pixmap(x->get(), pixmap);
  x->Sync();
  return result;
}

}  // namespace
}  // namespace orvane::proof

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--batch") {
    orvane::proof::passesPerFrame = std::atoi(argv[2]);
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
  }
  return orvane::proof::FrameWriterMain(argc, argv, orvane::proof::Run);
}
