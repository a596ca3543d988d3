// The modes of Main as the forms serve them: each area's entry.
#pragma once

#include "preview/win32/zoph_r.h"
#include "program/main.h"
#include "saver/win32/zoph_s.h"
#include "settings/win32/zoph_p.h"

namespace orvane::program {

inline constexpr StartupModes kFormModes{preview::SetUpPreview, settings::ShowSettings,
                                         saver::LoadSaver};

}  // namespace orvane::program
