#include "saver/end_saver.h"

#include "core/command_line.h"
#include "core/steps.h"
#include "platform/platform.h"
#include "shared/shared_module.h"

namespace orvane::saver {
namespace {

constexpr std::uint32_t kScreenSavingOn = 1;

bool asking = false;  // the password dialog is up

class Asking {
 public:
  Asking() { asking = true; }
  ~Asking() { asking = false; }
  Asking(const Asking&) = delete;
  Asking& operator=(const Asking&) = delete;
};

bool SaverMode(LeavingForm& form) {
  return Holds([&] { return ModeLetter(form.CommandText()) == u"S"; });
}

// The cursor count is handed back to ShowCursor as its flag, as it always has been: from the
// hidden count of -1 that shows the cursor, from 0 it hides it.
void ShowCursorByCount() {
  Step([] { Zoph_B::CursorCount = Api().ShowCursor(Zoph_B::CursorCount); });
}

}  // namespace

void EndSaver(Integer& running, LeavingForm& form) {
  if (asking) return;
  if (SaverMode(form) && !Holds([] { return Zoph_B::IsWindowsNT() == True; })) {
    Step([&] { form.ShowAgain(); });
    ShowCursorByCount();
    bool accepted = false;
    {
      const Asking dialog;
      // A missing password module or entry point leaves the answer at refused.
      Step([&] { accepted = Api().VerifyScreenSavePwd(form.WindowHandle()) != 0; });
    }
    if (!accepted) {
      Step([] { Zoph_B::CursorCount = Api().ShowCursor(False); });
      // In front again, where the keys reach it, whatever the dialog left in front.
      Step([&] { form.ShowAgain(); });
      return;
    }
  }
  LeaveSaver(running, form);
}

void LeaveSaver(Integer& running, LeavingForm& form) {
  if (SaverMode(form)) {
    Step([] { Zoph_B::EnableSystemKeys(True); });
    ShowCursorByCount();
  }
  Step([] { Api().SystemParametersInfoA(kSpiSetScreenSaveActive, kScreenSavingOn, nullptr, 0); });
  running = False;
  Step([&] { form.UnloadForm(); });
  EndProcess();
}

}  // namespace orvane::saver
