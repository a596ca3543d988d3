// The storm on an X window: the storm's own decisions (src/storm/storm.h) carried out with
// CopyArea on the window itself, a sweep's snapshot copies only where they show at a frame's
// end or where a block copy reads them (storm/sweep_plan.h). The picture is the window's
// background, so whatever the server repaints (a part uncovered, a block copied from a covered
// part) shows it clean; on the root window, whose background is the user's, exposed parts are
// copied from it instead.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "hack/options/options.h"
#include "hack/pacing/frame_pacer.h"
#include "hack/pacing/rate_meter.h"
#include "hack/x11/connection.h"
#include "hack/x11/fps_overlay.h"
#include "hack/x11/target_window.h"
#include "storm/pass.h"
#include "storm/storm.h"
#include "storm/sweep_plan.h"

namespace orvane::hack::x11 {

class StormWindow {
 public:
  // picture has the target's size and stays the caller's. Paced by options.delayMicros and
  // options.passesPerFrame; options.fps shows the frame rate on the window.
  StormWindow(Connection& x, const TargetWindow& target, xcb_pixmap_t picture,
              const Options& options);
  ~StormWindow();
  StormWindow(const StormWindow&) = delete;
  StormWindow& operator=(const StormWindow&) = delete;

  // Starts the storm and shows its first frame: the picture, on the screen when this returns;
  // with a delay, the delay follows it as it follows every frame.
  void Start();
  // Seeds the generator and sets the storm's starting state: a fresh scatter phase.
  void StartStorm();
  // The storm's own loop guard, cleared by whatever ends it: a stop signal, a key, a click or
  // the close button on a window of its own, the window destroyed, the connection lost.
  bool Running() const { return storm_.Running == True; }
  // One pass (storm::DrawPass on this window): its copies; at a frame's end its hand-over, the
  // pause and the events.
  void Pass();
  // Leaves the window as it should be after the storm and lets go of its resources.
  void Finish();

  const storm::Storm& storm() const { return storm_; }

 private:
  void SetScreenSize();
  void SetBackground();
  // The window has a new size: the picture fitted to it, shown clean, and a new storm.
  void Resize(uint16_t width, uint16_t height);
  void ShowCleanArea(int16_t x, int16_t y, uint16_t width, uint16_t height);
  void Stop() { storm_.Running = False; }
  // Stops the storm when a stop was asked for or the connection is lost.
  void CheckStop();
  // Hands a frame over (end is not None), with the figures on it under --fps.
  void ShowFrame(FrameEnd end);
  void HandleEvents();

  // The pass's surface and host (storm/front_end.h): CopyArea on the window, in frames of
  // passes (FramePacer), the events once a frame. Between the frames' ends only a stop is looked
  // for.
  friend struct storm::PassAccess;
  void CopySnapshot(const storm::SnapshotCopy& copy);
  void CopyBlock(const storm::BlockCopy& copy);
  void ShowClean();
  bool EndFrame(const storm::PassDrawing& drawing);
  long FrameDelayMicros() const { return pacer_.delayMicros(); }
  // Waits, counting the time as a pause; a stop meanwhile ends the wait and the storm.
  void Pause(long micros);
  void ReadEvents() { HandleEvents(); }
  void CopyFromMaster(const storm::MasterCopies& copies);

  Connection& x_;
  TargetWindow target_;
  const xcb_pixmap_t picture_;  // as taken, at its first size
  const uint16_t pictureWidth_, pictureHeight_;
  xcb_pixmap_t master_;  // the clean picture at the window's size: picture_ or a scaled copy
  xcb_gcontext_t gc_;
  FramePacer pacer_;
  storm::SweepPlan sweep_;
  std::optional<RateMeter> rates_;
  std::optional<FpsOverlay> overlay_;
  std::vector<std::string> figures_;  // what the overlay shows
  storm::Storm storm_;
};

static_assert(storm::PassSurface<StormWindow> && storm::PassHost<StormWindow>);

}  // namespace orvane::hack::x11
