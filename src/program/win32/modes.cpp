#include "program/win32/modes.h"

#include "preview/win32/zoph_r.h"
#include "saver/win32/zoph_s.h"
#include "settings/win32/zoph_p.h"

namespace orvane::program {

void Win32Modes::SetUpPreview(std::u16string_view handleText) {
  preview::SetUpPreviewPane(handleText);
}
void Win32Modes::ShowSettingsModal() {
  settings::ShowSettingsDialog();
}
void Win32Modes::LoadSaver() {
  saver::LoadSaverForm();
}

}  // namespace orvane::program
