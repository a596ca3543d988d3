// The modes of Main as the forms serve them: each area's entry.
#pragma once

#include "preview/win32/preview_form.h"
#include "program/main.h"
#include "saver/win32/saver_form.h"
#include "settings/win32/settings_form.h"

namespace orvane::program {

inline constexpr StartupModes kFormModes{preview::SetUpPreview, settings::ShowSettings,
                                         saver::LoadSaver};

}  // namespace orvane::program
