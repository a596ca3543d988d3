#include "program/win32/modes.h"

#include "preview/win32/zoph_r.h"
#include "saver/win32/zoph_s.h"
#include "settings/win32/zoph_p.h"

namespace orvane {

void Win32Modes::SetUpPreview(std::u16string_view handleText) {
  SetUpPreviewPane(handleText);
}
void Win32Modes::ShowSettingsModal() {
  ShowSettingsDialog();
}
void Win32Modes::LoadSaver() {
  LoadSaverForm();
}

}  // namespace orvane
