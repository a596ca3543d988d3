// The preview pane inside the display settings' little monitor.
#pragma once

#include <string_view>

namespace orvane {

// Shows the still preview as a child of the host window that the handle text names.
void SetUpPreviewPane(std::u16string_view handleText);

}  // namespace orvane
