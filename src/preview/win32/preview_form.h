// The preview pane inside the display settings' little monitor: the borderless black form that
// the set-up lays over the host, with the still picture; and the preview mode's entry.
#pragma once

#include <string_view>

#include "forms/win32/form.h"
#include "forms/win32/image.h"
#include "forms/win32/timer.h"
#include "platform/win32/handles.h"
#include "preview/preview_pane.h"

namespace orvane::preview {

// Zoph_R: the program's prefix Zoph and R for its role, the preview in the settings' monitor.
// The set-up's interface first, unlike the other forms: its twelve calls, most of them the form's
// own, then reach the form without an adjusting thunk each, for which the i686 file's size cap
// has no room.
class Zoph_R final : private PreviewForm, public forms::Form {
 public:
  Zoph_R();

  forms::Image Img_Prev;
  forms::Timer TmrHost{*this, kHostCheckMilliseconds, false};

  // Lays the form over the host window that the handle text names and shows it.
  void SetUp(std::u16string_view handleText);

  // PreviewForm: the form's own load, handle, place, size and showing, as the set-up asks for
  // them.
  void Load() override { Form::Load(); }
  Long WindowHandle() const override { return ToLong(hwnd()); }
  void SetLeft(Single twips) override { Form::SetLeft(twips); }
  void SetTop(Single twips) override { Form::SetTop(twips); }
  void SetWidth(Single twips) override { Form::SetWidth(twips); }
  void SetHeight(Single twips) override { Form::SetHeight(twips); }
  void Show() override { Form::Show(); }

 protected:
  void OnUnload() override;

 private:
  // PreviewForm
  void SetImageWidth(Single pixels) override { Img_Prev.SetWidth(pixels); }
  void SetImageHeight(Single pixels) override { Img_Prev.SetHeight(pixels); }
  void SetImageLeft(Single pixels) override { Img_Prev.SetLeft(pixels); }
  void SetImageTop(Single pixels) override { Img_Prev.SetTop(pixels); }
  void WatchHost(Long host) override;

  void OnHostCheck();

  Long host_ = 0;
};

// The preview mode: shows the still preview as a child of the host window that the handle text
// names, covering the host's client area. Returns with the pane shown; the message loop keeps
// it, and the pane's unloading (the host closing it or being destroyed) leaves no form behind.
void SetUpPreview(std::u16string_view handleText);

}  // namespace orvane::preview
