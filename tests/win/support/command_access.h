// What the tests read and set inside a Command button: the logic's fields as they stand, the
// caption label, and the picture a skin's image carries (the skins load from the program's
// resources).
#pragma once

#include <cstddef>
#include <utility>

#include "button/win32/command.h"

namespace orvane::button {

struct CommandTestAccess {
  static const CommandCore& Core(const Command& button) { return button.core_; }
  static const forms::Label& Caption(const Command& button) { return button.LblMsg; }
  static void SetSkinPicture(Command& button, Skin skin, forms::PicturePtr picture) {
    button.skins_[static_cast<std::size_t>(skin)] = std::move(picture);
  }
};

}  // namespace orvane::button
