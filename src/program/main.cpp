#include "program/main.h"

#include "core/command_line.h"
#include "core/number_text.h"
#include "core/steps.h"
#include "platform/platform.h"
#include "shared/shared_module.h"

namespace orvane::program {
namespace {

void ChangePassword(std::u16string_view handleText) {
  if (Zoph_B::IsWindowsNT() == True) return;
  Step([&] {
    const auto number = ReadNumber(handleText);
    if (!number) throw StepFailed{};
    const Long owner = ToLong(*number);
    Api().PwdChangePasswordA("SCRSAVE", owner, 0, 0);
  });
}

// The saver (the "S" letter or no argument text) and the dialog take the start lock; the preview
// and the password change, which the title check refuses, go without it.
bool TakesStartLock(const std::u16string& letter, std::u16string_view argumentText) {
  return letter == u"S" || letter == u"C" || argumentText.empty();
}

}  // namespace

void Main(const StartupModes& modes, std::u16string_view argumentText) {
  const std::u16string letter = ModeLetter(argumentText);
  // Two starts a few milliseconds apart would both pass the title check, long before either
  // window exists: the lock, taken first, lets only one of them on. A lock that cannot be made
  // (the 95/98/Me family has no wide CreateMutex) leaves the title check to decide.
  if (TakesStartLock(letter, argumentText)) {
    Step([] {
      StartLock = Api().CreateMutexW(nullptr, False, kStartLockName);
      if (StartLock != 0 && Api().GetLastError() == kErrorAlreadyExists) EndProcess();
    });
  }
  Step([] {
    // Both windows are always looked for; either one refuses the start.
    const Long saver = Api().FindWindowA(nullptr, Zoph_B::kSaverTitle);
    const Long settings = Api().FindWindowA(nullptr, Zoph_B::kSettingsTitle);
    if (saver != 0 || settings != 0) EndProcess();
  });

  if (letter == u"P") {
    modes.SetUpPreview(HandleText(argumentText));
    return;
  }
  if (letter == u"A") {
    ChangePassword(HandleText(argumentText));
    EndProcess();
  }
  if (letter == u"C") {
    Step([&] { modes.ShowSettings(); });
    EndProcess();
  }
  if (!argumentText.empty() && letter != u"S") EndProcess();

  if (letter == u"S") Step([] { Zoph_B::CursorCount = Api().ShowCursor(0); });
  Step([&] { modes.LoadSaver(); });
}

}  // namespace orvane::program
