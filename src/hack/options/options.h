// The command line of the XScreenSaver hack: the options as one table, read into Options.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "hack/options/geometry.h"
#include "storm/frame_batch.h"

namespace orvane::hack {

// A frame of the storm is a batch of passes, then the delay.
inline constexpr long kDefaultDelayMicros = storm::kDefaultFrameDelayMicros;
inline constexpr long kMaxDelayMicros = 10'000'000;

enum class Target {
  OwnWindow,  // a window of its own, for trying it by hand
  Root,       // the root window
  Given,      // a window named by --window-id or by XSCREENSAVER_WINDOW with --root
};

struct Options {
  Target target = Target::OwnWindow;
  std::uint32_t window = 0;  // with Target::Given
  bool underDaemon = false;  // $XSCREENSAVER_WINDOW is set: XScreenSaver started it
  long delayMicros = kDefaultDelayMicros;
  int passesPerFrame = storm::kDefaultPassesPerFrame;
  bool fps = false;
  bool help = false;
  bool version = false;
  std::string display;               // --display; empty: $DISPLAY
  std::optional<Geometry> geometry;  // for a window of its own
};

struct OptionError {
  std::string message;
};

// args without the program's name. xscreensaverWindow is $XSCREENSAVER_WINDOW (nullptr when
// unset): the daemon's window, which --root draws on.
std::variant<Options, OptionError> ParseOptions(std::span<const std::string_view> args,
                                                const char* xscreensaverWindow);

// A window id in decimal or as 0x hexadecimal, as X programs print them; never 0.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

std::string Usage(std::string_view program);

}  // namespace orvane::hack
