// The preview pane inside the display settings' little monitor.
#pragma once

#include <string_view>

namespace orvane::preview {

// Shows the still preview as a child of the host window that the handle text names, covering
// the host's client area. Returns with the pane shown; the message loop keeps it, and the
// pane's unloading (the host closing it or being destroyed) leaves no form behind.
void SetUpPreviewPane(std::u16string_view handleText);

}  // namespace orvane::preview
