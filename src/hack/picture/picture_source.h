// Where the storm's picture comes from. Under XScreenSaver the user's image settings decide
// (grabDesktopImages, chooseRandomImages, imageDirectory): xscreensaver-getimage reads them, and
// nothing else may look at the screen, which may belong to a locked session. Only someone who
// starts orvane by hand in a window of its own gets the screen itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hack/options/options.h"

namespace orvane::hack {

enum class PictureSource {
  Screen,        // xscreensaver-getimage --desktop, else the screen read directly
  UserSettings,  // xscreensaver-getimage as the user's settings say, else a picture of its own
};

PictureSource PictureSourceFor(const Options& options);

// The xscreensaver-getimage command that draws the picture into pixmap (window: the one it is
// for, which getimage may unmap for a moment to grab the desktop under it).
std::vector<std::string> GetImageCommand(PictureSource source, std::uint32_t window,
                                         std::uint32_t pixmap);

}  // namespace orvane::hack
