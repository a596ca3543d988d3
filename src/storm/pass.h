// One pass of the storm as every front end runs it: the storm's pass decides what to draw (its
// random numbers, the block, the sweep), the front end draws it on its own pictures, shows its
// frame, pauses and reads its events, and the pass is counted. The saver draws with BitBlt and
// ends a frame with every pass, orvane with CopyArea in frames of passes, the page with copies in
// WebAssembly memory in the browser's animation frames; the order and the rules are the same.
#pragma once

#include "core/steps.h"
#include "storm/block_copy.h"
#include "storm/storm.h"

namespace orvane::storm {

// The pause after a frame: at the end of a sweep the clean picture is shown for
// kSweepPauseMilliseconds, in place of the frame's own delay; after any other frame, the delay.
long PauseAfterFrameMicros(const PassDrawing& drawing, long frameDelayMicros);

// One pass on a front end: the storm's pass (StormPass); its snapshot copy, its block copy and, at
// the end of a sweep, the clean picture; where its frame ends, the pause and then the events,
// unless the storm was stopped meanwhile; last the count (CountPass). Each of the front end's
// calls is a step of its own: one that fails is skipped and the pass goes on. A front end gives
// (as members, which may be private with this function its friend):
//
//   void CopySnapshot(const SnapshotCopy&)  Master's snapshot, from its corner, onto Display
//   void CopyBlock(const BlockCopy&)        a block of Display onto Display itself, its source
//                                           within Display
//   void ShowClean()                        all of Display shows the clean picture again
//   bool EndFrame(const PassDrawing&)       whether the frame ends with this pass, and then
//                                           shows it; true on every pass where each is a frame
//   long FrameDelayMicros()                 the pause after each of its frames; 0 for none
//   void Pause(long micros)                 waits, the frame on the screen
//   void ReadEvents()                       keys, clicks, repaints, a new size; any may end the
//                                           storm
//
// A template, so that each front end's calls are its own, inlined where they are small.
template <class FrontEnd>
void DrawPass(Storm& storm, FrontEnd& front) {
  const PassDrawing drawing = StormPass(storm);
  if (drawing.snapshot) Step([&] { front.CopySnapshot(*drawing.snapshot); });
  // A block copy takes only what lies on the picture; the rest of its place keeps what it
  // showed, as BitBlt clips its source (X's CopyArea would fill it from the window's background).
  if (drawing.block) {
    if (const auto part = SourceWithin(*drawing.block, storm.ScreenW, storm.ScreenH)) {
      Step([&] { front.CopyBlock(*part); });
    }
  }
  if (drawing.sweepEnded) Step([&] { front.ShowClean(); });
  bool frameEnded = true;
  Step([&] { frameEnded = front.EndFrame(drawing); });
  if (frameEnded) {
    const long pause = PauseAfterFrameMicros(drawing, front.FrameDelayMicros());
    if (storm.Running == True && pause > 0) Step([&] { front.Pause(pause); });
    if (storm.Running == True) Step([&] { front.ReadEvents(); });
  }
  CountPass(storm);
}

}  // namespace orvane::storm
