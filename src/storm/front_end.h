// What a front end of the storm is to its pass (storm/pass.h), in two parts: the surface that
// a pass draws on, and the host that runs the storm's loop around the passes, where its frames
// end, what it waits and when it reads its events. A front end is often both (the saver's form,
// orvane's window); the page's frames are the host of a surface in memory (storm/memory/).
//
// A front end may keep these members private, and befriend PassAccess (`friend struct
// storm::PassAccess;`, named in full: outside orvane::storm, or in an unnamed namespace within
// it, a bare name would declare another class) as the one way in to them; each states what it
// is where it is declared:
//
//   static_assert(storm::PassSurface<Zoph_S> && storm::PassHost<Zoph_S>);
#pragma once

#include <concepts>

#include "storm/block_copy.h"
#include "storm/storm.h"

namespace orvane::storm {

// The way in to a front end's pass members: what each concept below asks of them, asked from
// here (so that a front end that befriends PassAccess is asked as if they were public), and the
// calls that forward to them.
struct PassAccess {
  template <class S>
  static constexpr bool kSurface = requires(S& surface, const SnapshotCopy& snapshot,
                                            const BlockCopy& block) {
    surface.CopySnapshot(snapshot);
    surface.CopyBlock(block);
    surface.ShowClean();
  };
  template <class H>
  static constexpr bool kHost = requires(H& host, const H& shown, const PassDrawing& drawing,
                                         long micros) {
    { host.EndFrame(drawing) } -> std::same_as<bool>;
    { shown.FrameDelayMicros() } -> std::same_as<long>;
    host.Pause(micros);
    host.ReadEvents();
  };

  template <class S>
  static void CopySnapshot(S& surface, const SnapshotCopy& copy) {
    surface.CopySnapshot(copy);
  }
  template <class S>
  static void CopyBlock(S& surface, const BlockCopy& copy) {
    surface.CopyBlock(copy);
  }
  template <class S>
  static void ShowClean(S& surface) {
    surface.ShowClean();
  }
  template <class H>
  static bool EndFrame(H& host, const PassDrawing& drawing) {
    return host.EndFrame(drawing);
  }
  template <class H>
  static long FrameDelayMicros(const H& host) {
    return host.FrameDelayMicros();
  }
  template <class H>
  static void Pause(H& host, long micros) {
    host.Pause(micros);
  }
  template <class H>
  static void ReadEvents(H& host) {
    host.ReadEvents();
  }
};

// The surface a pass draws on: Display, and Master with the clean picture.
//
//   CopySnapshot(const SnapshotCopy&)  Master's snapshot, from its corner, onto Display
//   CopyBlock(const BlockCopy&)        a block of Display onto Display itself, its source
//                                      within Display
//   ShowClean()                        all of Display shows the clean picture again
template <class S>
concept PassSurface = PassAccess::kSurface<S>;

// The host that runs the storm's loop, one pass after the other:
//
//   bool EndFrame(const PassDrawing&)  whether the frame ends with this pass, and then shows
//                                      it; true on every pass where each is a frame
//   long FrameDelayMicros() const      the pause after each of its frames; 0 for none
//   Pause(long micros)                 waits, the frame on the screen (or, where the host's
//                                      frames are driven from outside, runs no pass until then)
//   ReadEvents()                       keys, clicks, repaints, a new size; any may end the storm
template <class H>
concept PassHost = PassAccess::kHost<H>;

}  // namespace orvane::storm
