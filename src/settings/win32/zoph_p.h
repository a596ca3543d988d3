// The settings dialog.
#pragma once

namespace orvane {

// Shows the about box modally, without an owner; returns when it is gone.
void ShowSettingsDialog();

}  // namespace orvane
