#include "zoph_s.h"

#include "../../startup/forms/form.h"
#include "../../startup/forms/process.h"
#include "../../startup/forms/screen.h"

namespace orvane {
namespace {

// A stand-in until the storm lands: a black full-screen form that ends at a key or a click.
class Zoph_S final : public forms::Form {
 public:
  Zoph_S() : Form(forms::FormSettings{.caption = L"Orvane_main", .keyPreview = true}) {}

 protected:
  void OnLoad() override {
    SetWidth(forms::Screen::Width());
    SetHeight(forms::Screen::Height());
    Move(0, 0);
    Show();
    for (;;) {
      forms::Process::DoEvents();
      Sleep(10);
    }
  }
  void OnKeyDown(int, int) override { forms::Process::End(); }
  void OnClick() override { forms::Process::End(); }
};

}  // namespace

void LoadSaverForm() {
  static Zoph_S form;
  form.Load();
}

}  // namespace orvane
