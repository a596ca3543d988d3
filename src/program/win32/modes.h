// The modes of Main as the forms serve them.
#pragma once

#include "program/main.h"

namespace orvane::program {

class Win32Modes final : public StartupModes {
 public:
  void SetUpPreview(std::u16string_view handleText) override;
  void ShowSettingsModal() override;
  void LoadSaver() override;
};

}  // namespace orvane::program
