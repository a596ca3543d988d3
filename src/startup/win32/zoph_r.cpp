#include "zoph_r.h"

namespace orvane {

// Until the pane is built the preview shows nothing and the process ends with Main.
void SetUpPreviewPane(std::u16string_view) {}

}  // namespace orvane
