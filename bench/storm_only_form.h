// The saver form loaded as its load handler leaves it just before the storm, so that a tool can
// run the storm's start and passes itself, on the real window with the real seam.
#pragma once

#include "saver/win32/saver_form.h"

namespace orvane::bench {

class StormOnlyForm final : public Zoph_S {
 protected:
  void OnLoad() override { ShowSnapshot(); }
};

}  // namespace orvane::bench
