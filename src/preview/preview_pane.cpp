#include "preview/preview_pane.h"

#include "core/command_line.h"
#include "core/steps.h"
#include "platform/platform.h"

namespace orvane::preview {

Long PreviewHostHandle(std::u16string_view handleText) {
  return ToLong(LeadingNumber(handleText));
}

Integer PaneTwips(Long from, Long to, Single twipsPerPixel) {
  const Long pixels = ToLong(static_cast<Double>(to) - static_cast<Double>(from));
  return ToInteger(static_cast<Double>(pixels) * static_cast<Double>(twipsPerPixel));
}

bool HostGone(Long host) {
  return Api().IsWindow(host) == 0;
}

Single PaneImagePixels(Integer paneTwips, Single twipsPerPixel) {
  return static_cast<Single>(paneTwips) / twipsPerPixel;
}

void RunPreviewSetUp(std::u16string_view handleText, PreviewForm& form, TwipsPerPixel scale) {
  Long host = 0;
  Step([&] { host = PreviewHostHandle(handleText); });
  // The desktop is no host either: a pane laid over it would be a black window as large as the
  // screen that no key, click or close request ends.
  if (host == 0 || host == Api().GetDesktopWindow() || Api().IsWindow(host) == 0) EndProcess();

  Rect hostRect{};
  Step([&] { Api().GetWindowRect(host, &hostRect); });

  const Integer paneLeft = 0, paneTop = 0;
  Integer paneWidth = 0, paneHeight = 0;
  Step([&] { paneWidth = PaneTwips(hostRect.left, hostRect.right, scale.x); });
  Step([&] { paneHeight = PaneTwips(hostRect.top, hostRect.bottom, scale.y); });

  Step([&] { form.Load(); });
  Long style = 0;
  Step([&] { style = Api().GetWindowLongA(form.WindowHandle(), kGwlStyle); });
  Step([&] { Api().SetWindowLongA(form.WindowHandle(), kGwlStyle, style | kWsChild); });
  Step([&] { Api().SetParent(form.WindowHandle(), host); });

  // From here the form's place is relative to the host's client area.
  Step([&] { form.SetLeft(static_cast<Single>(paneLeft)); });
  Step([&] { form.SetTop(static_cast<Single>(paneTop)); });
  Step([&] { form.SetWidth(static_cast<Single>(paneWidth)); });
  Step([&] { form.SetHeight(static_cast<Single>(paneHeight)); });

  Step([&] { form.SetImageWidth(PaneImagePixels(paneWidth, scale.x)); });
  Step([&] { form.SetImageHeight(PaneImagePixels(paneHeight, scale.y)); });
  Step([&] { form.SetImageLeft(0); });
  Step([&] { form.SetImageTop(0); });

  Step([&] { form.Show(); });
  Step([&] { form.WatchHost(host); });
}

}  // namespace orvane::preview
