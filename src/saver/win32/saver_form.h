// The saver's form: the desktop snapshot on a borderless form over every monitor, the storm
// over it, and the keys, clicks and close requests that end it; and the saver mode's entry.
#pragma once

#include <string>

#include "forms/win32/form.h"
#include "forms/win32/picture_box.h"
#include "platform/win32/handles.h"
#include "saver/end_saver.h"
#include "storm/pass.h"
#include "storm/storm.h"

namespace orvane::saver {

// Zoph_S: the program's prefix Zoph and S for its role, the full-screen saver.
class Zoph_S : public forms::Form, private LeavingForm {
 public:
  Zoph_S();

  // The visible surface that the storm draws on, and the hidden one that keeps the snapshot;
  // both at their designed places until the load handler sizes them.
  forms::PictureBox Display{*this, "Display", DesignedBox(16, true)};
  forms::PictureBox Master{*this, "Master", DesignedBox(96, false)};

  // The start steps, then one pass after the other while Running is exactly True.
  void RunStorm();
  // The start steps alone, and one pass (storm::DrawPass on this form); RunStorm is made of them.
  void StartStorm();
  void StormPass();

  const storm::Storm& storm() const { return storm_; }

  // The form's window handle, as leaving the saver hands it on.
  Long WindowHandle() const override { return ToLong(hwnd()); }

 protected:
  // Load handler: snapshot, show, then the storm, which does not return while the saver runs.
  void OnLoad() override;
  // The load handler up to the storm: sizes, the snapshot, the first showing.
  void ShowSnapshot();

  void OnKeyDown(int, int) override { EndSaver(); }
  void OnKeyPress(int) override { EndSaver(); }
  void OnClick() override { EndSaver(); }
  void OnDisplayClick() { EndSaver(); }
  // Closing the saver is leaving it: the same way out, the password first where there is one.
  void OnCloseRequest() override { EndSaver(); }
  // A saver gives way to the session's end at once, or, its password refused, holds it up.
  bool OnSessionEnding() override {
    EndSaver();
    return false;
  }
  // Without its window the storm cannot go on, and nothing would end it: leave at once.
  void OnWindowLost() override { LeaveSaver(storm_.Running, *this); }
  // Out of sight, the storm would run on where no key or click reaches it.
  void OnHidden() override { EndSaver(); }
  // Inside another program's window the storm would run on clipped to it, the cursor hidden, and
  // no title check would find it: a saver that is no longer a top-level window ends.
  void OnMadeChild() override { EndSaver(); }
  // Behind another program's window that took the foreground, the keys go there: as the
  // system's own savers do, losing activation after having had it ends the saver. A window that
  // appears without taking the foreground changes nothing.
  void OnActivate() override { hadActivation_ = true; }
  void OnForegroundLost() override {
    if (hadActivation_) EndSaver();
  }

  // Once the saver is shown, a few times a second and whenever the system says its display
  // changed (WM_DISPLAYCHANGE: another resolution, a monitor added or gone): whether it still
  // covers the screen, and in front of what is in sight.
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // LeavingForm
  std::u16string CommandText() override;
  void ShowAgain() override;
  void UnloadForm() override { Unload(); }

  storm::Storm storm_;

 private:
  static constexpr UINT_PTR kWatchTimer = 1;
  static constexpr UINT kWatchMilliseconds = 100;
  bool hadActivation_ = false;
  forms::PixelArea covered_{};  // the screen as it was when the saver covered it, in pixels
  // A screen that changed under the storm (another resolution, a monitor added or gone) would
  // leave the desktop in view where the saver does not reach, or cover what is no longer there:
  // the saver ends, as the system's own savers do; it would have to take a snapshot of the
  // desktop it hides to go on.
  void CheckScreen();
  // The form over the screen covered.
  void CoverScreen();
  static forms::PictureBoxSettings DesignedBox(Single left, bool visible);
  void EndSaver() { saver::EndSaver(storm_.Running, *this); }

  // The pass's surface and host (storm/front_end.h): the copies with BitBlt straight onto
  // Display's window, where each shows at once; every pass a frame of its own, without a delay;
  // the messages after every pass.
  friend struct storm::PassAccess;
  void CopySnapshot(const storm::SnapshotCopy& copy);
  void CopyBlock(const storm::BlockCopy& copy);
  void ShowClean();
  bool EndFrame(const storm::PassDrawing&) { return true; }
  long FrameDelayMicros() const { return 0; }
  void Pause(long micros);
  void ReadEvents();
};

static_assert(storm::PassSurface<Zoph_S> && storm::PassHost<Zoph_S>);

// The saver mode: loads the saver form, whose load handler shows the snapshot and runs the storm.
void LoadSaver();

}  // namespace orvane::saver
