// The full-screen saver form.
#pragma once

namespace orvane::saver {

// Loads the saver form; its load handler shows the snapshot and runs the storm.
void LoadSaverForm();

}  // namespace orvane::saver
