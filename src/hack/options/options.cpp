#include "hack/options/options.h"

#include <charconv>

namespace orvane::hack {
namespace {

enum class OptionId {
  Root,
  Window,
  WindowId,
  Delay,
  Batch,
  Fps,
  Display,
  Geometry,
  Ignored,  // the standard X options that mean nothing to it
  Help,
  Version,
};

struct OptionEntry {
  OptionId id;
  std::string_view name;      // written with two dashes; one dash is accepted too
  std::string_view argument;  // empty for a switch
  std::string_view help;
};

constexpr OptionEntry kOptions[] = {
    {OptionId::Root, "--root", "", "draw on $XSCREENSAVER_WINDOW, else on the root window"},
    {OptionId::Window, "--window", "", "draw on a window of its own (a key or a click ends it)"},
    {OptionId::WindowId, "--window-id", "ID", "draw on this window (decimal or 0x hexadecimal)"},
    {OptionId::Delay, "--delay", "MICROSECONDS", "pause after every frame"},
    {OptionId::Batch, "--batch", "PASSES", "passes of the storm in a frame, 1 to 1000"},
    {OptionId::Fps, "--fps", "", "show the frame rate and the load on the window"},
    {OptionId::Display, "--display", "DISPLAY", "the X display to draw on (default $DISPLAY)"},
    {OptionId::Geometry, "--geometry", "WxH+X+Y", "size and place of a window of its own"},
    {OptionId::Ignored, "--visual", "VISUAL", "accepted; it draws in the window's own visual"},
    {OptionId::Ignored, "--install", "", "accepted; it needs no colour map of its own"},
    {OptionId::Ignored, "--mono", "", "accepted; no effect"},
    {OptionId::Ignored, "--sync", "", "accepted; no effect"},
    {OptionId::Help, "--help", "", "print this help and exit"},
    {OptionId::Version, "--version", "", "print the version and exit"},
};

static_assert(storm::kMaxPassesPerFrame == 1000, "--batch's help names the largest batch");

// XScreenSaver's hacks take -name as well as --name.
std::string_view WithTwoDashes(std::string_view arg, std::string& buffer) {
  if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-') {
    buffer = "-";
    buffer += arg;
    return buffer;
  }
  return arg;
}

const OptionEntry* Find(std::string_view name) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

template <class T>
std::optional<T> WholeNumber(std::string_view text, int base) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<long> ParseDelay(std::string_view text) {
  const auto value = WholeNumber<long>(text, 10);
  if (!value || *value < 0 || *value > kMaxDelayMicros) return std::nullopt;
  return value;
}

std::optional<int> ParseBatch(std::string_view text) {
  const auto value = WholeNumber<int>(text, 10);
  if (!value || *value < 1 || *value > storm::kMaxPassesPerFrame) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

}  // namespace

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  std::optional<std::uint32_t> id;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    id = WholeNumber<std::uint32_t>(text.substr(2), 16);
  } else {
    id = WholeNumber<std::uint32_t>(text, 10);
  }
  if (id == 0u) return std::nullopt;
  return id;
}

std::variant<Options, OptionError> ParseOptions(std::span<const std::string_view> args,
                                                const char* xscreensaverWindow) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string buffer;
    const OptionEntry* entry = Find(WithTwoDashes(args[i], buffer));
    if (entry == nullptr) return OptionError{"unknown option " + Quoted(args[i])};
    std::string_view value;
    if (!entry->argument.empty()) {
      if (i + 1 == args.size()) {
        return OptionError{std::string(entry->name) + " needs " + std::string(entry->argument)};
      }
      value = args[++i];
    }
    switch (entry->id) {
      case OptionId::Root:
        options.target = Target::Root;
        options.window = 0;
        break;
      case OptionId::Window:
        options.target = Target::OwnWindow;
        options.window = 0;
        break;
      case OptionId::WindowId: {
        const auto id = ParseWindowId(value);
        if (!id) return OptionError{"--window-id: " + Quoted(value) + " is not a window id"};
        options.target = Target::Given;
        options.window = *id;
        break;
      }
      case OptionId::Delay: {
        const auto delay = ParseDelay(value);
        if (!delay) {
          return OptionError{"--delay: " + Quoted(value) +
                             " is not a number of microseconds from 0 to " +
                             std::to_string(kMaxDelayMicros)};
        }
        options.delayMicros = *delay;
        break;
      }
      case OptionId::Batch: {
        const auto batch = ParseBatch(value);
        if (!batch) {
          return OptionError{"--batch: " + Quoted(value) + " is not a number of passes from 1 to " +
                             std::to_string(storm::kMaxPassesPerFrame)};
        }
        options.passesPerFrame = *batch;
        break;
      }
      case OptionId::Fps:
        options.fps = true;
        break;
      case OptionId::Display:
        options.display = value;
        break;
      case OptionId::Geometry:
        options.geometry = ParseGeometry(value);
        if (!options.geometry) {
          return OptionError{"--geometry: " + Quoted(value) + " is not WIDTHxHEIGHT+X+Y"};
        }
        break;
      case OptionId::Ignored:
        break;
      case OptionId::Help:
        options.help = true;
        break;
      case OptionId::Version:
        options.version = true;
        break;
    }
  }
  options.underDaemon = xscreensaverWindow != nullptr && *xscreensaverWindow != '\0';
  if (options.target == Target::Root && options.underDaemon) {
    const auto id = ParseWindowId(xscreensaverWindow);
    if (!id) {
      return OptionError{"XSCREENSAVER_WINDOW: " + Quoted(xscreensaverWindow) +
                         " is not a window id"};
    }
    options.target = Target::Given;
    options.window = *id;
  }
  return options;
}

std::string Usage(std::string_view program) {
  std::string text = "Usage: " + std::string(program) + " [OPTION]...\n";
  text += "The desktop torn apart by a storm of block copies, swept clean, and again.\n\n";
  for (const OptionEntry& entry : kOptions) {
    std::string left = "  " + std::string(entry.name);
    if (!entry.argument.empty()) left += " " + std::string(entry.argument);
    left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
    text += left + std::string(entry.help) + "\n";
  }
  text += "\nWithout --root or --window-id it draws on a window of its own.\n";
  text += "Defaults: --delay " + std::to_string(kDefaultDelayMicros) + " --batch " +
          std::to_string(storm::kDefaultPassesPerFrame) + ".\n--delay 0 --batch " +
          std::to_string(storm::kMaxPassesPerFrame) + " runs it as fast as it goes.\n";
  return text;
}

}  // namespace orvane::hack
