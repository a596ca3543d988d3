// The preview set-up: reads the host's handle, sizes the pane to the host, makes the preview
// form the host's child and shows it. The form itself is the Windows side's; this file holds
// the order of the steps and their arithmetic.
#pragma once

#include <string_view>

#include "core/numbers.h"

namespace orvane::preview {

// The host's handle in the handle text: its leading number rounded to a Long. A value outside
// the Long range fails.
Long PreviewHostHandle(std::u16string_view handleText);

// One side of the pane in twips: the host's extent from `from` to `to` in pixels times the
// screen's twips per pixel, as an Integer. A side that does not fit an Integer fails.
Integer PaneTwips(Long from, Long to, Single twipsPerPixel);

// One side of the picture control in the form's scale (pixels): the pane's side in twips over
// the screen's twips per pixel.
Single PaneImagePixels(Integer paneTwips, Single twipsPerPixel);

struct TwipsPerPixel {
  Single x = 15, y = 15;
};

// What the set-up needs of the preview form and its picture control.
class PreviewForm {
 public:
  virtual void Load() = 0;
  // The form's window, as the seam takes it.
  virtual Long WindowHandle() const = 0;
  // The form's place and size, in twips.
  virtual void SetLeft(Single twips) = 0;
  virtual void SetTop(Single twips) = 0;
  virtual void SetWidth(Single twips) = 0;
  virtual void SetHeight(Single twips) = 0;
  // The picture control's place and size, in the form's scale.
  virtual void SetImageWidth(Single pixels) = 0;
  virtual void SetImageHeight(Single pixels) = 0;
  virtual void SetImageLeft(Single pixels) = 0;
  virtual void SetImageTop(Single pixels) = 0;
  virtual void Show() = 0;
  // From now on the form checks now and then that the host still exists, and unloads when it is
  // gone.
  virtual void WatchHost(Long host) = 0;

 protected:
  // Held through this by the procedures that use it, never destroyed through it.
  ~PreviewForm() = default;
};

// How often the shown pane looks for its host: slowly, one call a second while the picture
// stands still.
inline constexpr unsigned kHostCheckMilliseconds = 1000;

// Whether the host window is gone. A host whose process ended without destroying its windows
// takes them away without a word to the pane's process, which nothing would end then.
bool HostGone(Long host);

// Lays the form over the whole host window that the handle text names, shows it and has it watch
// the host. Each step that fails is skipped. A handle of 0, the desktop's, or one that names no
// window, ends the process at once: a pane nobody can see, or one over the whole screen, would
// otherwise keep it alive with nobody to close it.
void RunPreviewSetUp(std::u16string_view handleText, PreviewForm& form, TwipsPerPixel scale);

}  // namespace orvane::preview
