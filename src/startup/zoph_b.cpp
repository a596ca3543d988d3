#include "startup/zoph_b.h"

#include "startup/core/command_line.h"
#include "startup/core/number_text.h"
#include "startup/core/steps.h"
#include "startup/platform/platform.h"

namespace orvane::Zoph_B {
namespace {

void ChangePassword(std::u16string_view handleText) {
  if (IsWindowsNT() == True) return;
  Step([&] {
    const auto number = ReadNumber(handleText);
    if (!number) throw StepFailed{};
    const Long owner = ToLong(*number);
    Api().PwdChangePasswordA("SCRSAVE", owner, 0, 0);
  });
}

Rect PointRect() {
  const Long x = ZoomOriginX, y = ZoomOriginY;
  return Rect{x, y, x, y};
}

// The saver (the "S" letter or no argument text) and the dialog take the start lock; the preview
// and the password change, which the title check refuses, go without it.
bool TakesStartLock(const std::u16string& letter, std::u16string_view argumentText) {
  return letter == u"S" || letter == u"C" || argumentText.empty();
}

}  // namespace

void Main(StartupModes& modes, std::u16string_view argumentText) {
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
    const Long saver = Api().FindWindowA(nullptr, kSaverTitle);
    const Long settings = Api().FindWindowA(nullptr, kSettingsTitle);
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
    Step([&] { modes.ShowSettingsModal(); });
    EndProcess();
  }
  if (!argumentText.empty() && letter != u"S") EndProcess();

  if (letter == u"S") Step([] { CursorCount = Api().ShowCursor(0); });
  Step([&] { modes.LoadSaver(); });
}

void EnableSystemKeys(Boolean enabled) {
  const Long uiParam = static_cast<Integer>(~enabled);  // True gives 0, False gives -1
  Api().SystemParametersInfoA(kSpiSetScreenSaverRunning, static_cast<std::uint32_t>(uiParam),
                              nullptr, 0);
}

void ZoomOpen(Long hwnd) {
  const Rect point = PointRect();
  Rect window{};
  Api().GetWindowRect(hwnd, &window);
  Api().DrawAnimatedRects(hwnd, kIdAniCaption, &point, &window);
}

void ZoomClose(Long hwnd) {
  const Rect point = PointRect();
  Rect window{};
  Api().GetWindowRect(hwnd, &window);
  Api().DrawAnimatedRects(hwnd, kIdAniCaption, &window, &point);
}

Boolean IsWindowsNT() {
  OsVersionInfo info{};
  info.dwOSVersionInfoSize = sizeof(OsVersionInfo);
  const Long result = Api().GetVersionExA(&info);
  return ToBoolean(result == 1 && info.dwPlatformId == kVerPlatformWin32Nt);
}

}  // namespace orvane::Zoph_B
