#include "zoph_p.h"

#include "../../startup/forms/form.h"

namespace orvane {
namespace {

// A stand-in until the dialog lands: an empty grey window with the dialog's title.
class Zoph_P final : public forms::Form {
 public:
  Zoph_P()
      : Form(forms::FormSettings{.caption = L"Orvane(Screen Saver)",
                                 .border = forms::BorderStyle::FixedSingle,
                                 .controlBox = true,
                                 .backColor = RGB(128, 128, 128),
                                 .clientWidth = 7155,
                                 .clientHeight = 4860}) {}
};

}  // namespace

void ShowSettingsDialog() {
  static Zoph_P form;
  form.ShowModal();
}

}  // namespace orvane
