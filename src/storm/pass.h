// One pass of the storm as every front end runs it: the storm's pass decides what to draw (its
// random numbers, the block, the sweep), the front end draws it on its surface, and its host
// shows the frame, pauses and reads its events; then the pass is counted. The saver draws with
// BitBlt and ends a frame with every pass, orvane with CopyArea in frames of passes, the page
// with copies in memory (storm/memory/) in the browser's animation frames; the order and the
// rules are the same.
#pragma once

#include "core/steps.h"
#include "storm/block_copy.h"
#include "storm/front_end.h"
#include "storm/storm.h"

namespace orvane::storm {

// The pause after a frame: at the end of a sweep the clean picture is shown for
// kSweepPauseMilliseconds, in place of the frame's own delay; after any other frame, the delay.
long PauseAfterFrameMicros(const PassDrawing& drawing, long frameDelayMicros);

// One pass: the storm's pass (StormPass); on the surface its snapshot copy, its block copy and,
// at the end of a sweep, the clean picture; where the host's frame ends, the pause and then the
// events, unless the storm was stopped meanwhile; last the count (CountPass). Each of the
// front end's calls is a step of its own: one that fails is skipped and the pass goes on.
//
// A template, so that each front end's calls are its own, inlined where they are small.
template <PassSurface Surface, PassHost Host>
void DrawPass(Storm& storm, Surface& surface, Host& host) {
  const PassDrawing drawing = StormPass(storm);
  if (drawing.snapshot) Step([&] { PassAccess::CopySnapshot(surface, *drawing.snapshot); });
  // A block copy takes only what lies on the picture; the rest of its place keeps what it
  // showed, as BitBlt clips its source (X's CopyArea would fill it from the window's background).
  if (drawing.block) {
    if (const auto part = SourceWithin(*drawing.block, storm.ScreenW, storm.ScreenH)) {
      Step([&] { PassAccess::CopyBlock(surface, *part); });
    }
  }
  if (drawing.sweepEnded) Step([&] { PassAccess::ShowClean(surface); });
  bool frameEnded = true;
  Step([&] { frameEnded = PassAccess::EndFrame(host, drawing); });
  if (frameEnded) {
    const long pause = PauseAfterFrameMicros(drawing, PassAccess::FrameDelayMicros(host));
    if (storm.Running == True && pause > 0) Step([&] { PassAccess::Pause(host, pause); });
    if (storm.Running == True) Step([&] { PassAccess::ReadEvents(host); });
  }
  CountPass(storm);
}

// A front end that is its own surface and host.
template <class FrontEnd>
requires PassSurface<FrontEnd> && PassHost<FrontEnd>
void DrawPass(Storm& storm, FrontEnd& front) {
  DrawPass(storm, front, front);
}

}  // namespace orvane::storm
