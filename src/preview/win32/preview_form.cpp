#include "preview/win32/preview_form.h"

#include <memory>

#include "forms/win32/screen.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace orvane::preview {

Zoph_R::Zoph_R()
    : Form(forms::FormSettings{.caption = L"Preview Window",
                               .border = forms::BorderStyle::None,
                               .controlBox = false,
                               .showInTaskbar = false,
                               .autoRedraw = true,
                               .backColor = RGB(0, 0, 0),
                               .left = 3675,
                               .top = 3360,
                               .clientWidth = 2595,
                               .clientHeight = 1935}),
      // Designed at 2280 x 1680 twips; the form's scale is pixels.
      Img_Prev(*this, "Img_Prev", 0, 0, 2280 / forms::Screen::TwipsPerPixelX(),
               1680 / forms::Screen::TwipsPerPixelY(),
               forms::Picture::FromResource(IDR_PREVIEW_JPG)) {
  TmrHost.onTick = [this] { OnHostCheck(); };
}

void Zoph_R::SetUp(std::u16string_view handleText) {
  RunPreviewSetUp(handleText, *this,
                  TwipsPerPixel{forms::Screen::TwipsPerPixelX(), forms::Screen::TwipsPerPixelY()});
}

void Zoph_R::OnUnload() {
  Api().PostMessageA(ToLong(hwnd()), kWmClose, 0, 0);
}

void Zoph_R::WatchHost(Long host) {
  host_ = host;
  TmrHost.SetEnabled(true);
}

void Zoph_R::OnHostCheck() {
  if (HostGone(host_)) Unload();
}

void SetUpPreview(std::u16string_view handleText) {
  // One pane per set-up; a process runs one, a test may run several one after another.
  static std::unique_ptr<Zoph_R> pane;
  pane = std::make_unique<Zoph_R>();
  pane->SetUp(handleText);
}

}  // namespace orvane::preview
