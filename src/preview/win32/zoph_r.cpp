#include "preview/win32/zoph_r.h"

#include <memory>

#include "forms/win32/form.h"
#include "forms/win32/image.h"
#include "forms/win32/screen.h"
#include "forms/win32/timer.h"
#include "platform/platform.h"
#include "preview/preview_pane.h"
#include "resources/resource_ids.h"

namespace orvane::preview {
namespace {

// The borderless black form that the set-up lays over the host, with the still picture.
class Zoph_R final : public forms::Form {
 public:
  Zoph_R()
      : Form(forms::FormSettings{.caption = L"Preview Window",
                                 .border = forms::BorderStyle::None,
                                 .controlBox = false,
                                 .showInTaskbar = false,
                                 .autoRedraw = true,
                                 .backColor = RGB(0, 0, 0),
                                 .left = 3675,
                                 .top = 3360,
                                 .clientWidth = 2595,
                                 .clientHeight = 1935}) {
    TmrHost.onTick = [this] { OnHostCheck(); };
  }

  // Designed at 2280 x 1680 twips; the form's scale is pixels.
  forms::Image Img_Prev{*this,
                        "Img_Prev",
                        0,
                        0,
                        2280 / forms::Screen::TwipsPerPixelX(),
                        1680 / forms::Screen::TwipsPerPixelY(),
                        forms::Picture::FromResource(IDR_PREVIEW_JPG)};
  forms::Timer TmrHost{*this, preview::kHostCheckMilliseconds, false};

  void WatchHost(Long host) {
    host_ = host;
    TmrHost.SetEnabled(true);
  }

 protected:
  void OnUnload() override { Api().PostMessageA(hWnd(), kWmClose, 0, 0); }

 private:
  void OnHostCheck() {
    if (preview::HostGone(host_)) Unload();
  }

  Long host_ = 0;
};

// The set-up's view of the form.
class PaneOf final : public preview::PreviewForm {
 public:
  explicit PaneOf(Zoph_R& form) : form_(form) {}
  void Load() override { form_.Load(); }
  Long hWnd() const override { return form_.hWnd(); }
  void SetLeft(Single twips) override { form_.SetLeft(twips); }
  void SetTop(Single twips) override { form_.SetTop(twips); }
  void SetWidth(Single twips) override { form_.SetWidth(twips); }
  void SetHeight(Single twips) override { form_.SetHeight(twips); }
  void SetImageWidth(Single pixels) override { form_.Img_Prev.SetWidth(pixels); }
  void SetImageHeight(Single pixels) override { form_.Img_Prev.SetHeight(pixels); }
  void SetImageLeft(Single pixels) override { form_.Img_Prev.SetLeft(pixels); }
  void SetImageTop(Single pixels) override { form_.Img_Prev.SetTop(pixels); }
  void Show() override { form_.Show(); }
  void WatchHost(Long host) override { form_.WatchHost(host); }

 private:
  Zoph_R& form_;
};

}  // namespace

void SetUpPreviewPane(std::u16string_view handleText) {
  // One pane per set-up; a process runs one, a test may run several one after another.
  static std::unique_ptr<Zoph_R> pane;
  pane = std::make_unique<Zoph_R>();
  PaneOf view(*pane);
  preview::RunPreviewSetUp(
      handleText, view,
      preview::TwipsPerPixel{forms::Screen::TwipsPerPixelX(), forms::Screen::TwipsPerPixelY()});
}

}  // namespace orvane::preview
