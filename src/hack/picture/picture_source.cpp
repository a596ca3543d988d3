#include "hack/picture/picture_source.h"

#include <cstdio>

namespace orvane::hack {
namespace {

std::string Hex(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", id);
  return text;
}

}  // namespace

PictureSource PictureSourceFor(const Options& options) {
  if (options.target == Target::OwnWindow && !options.underDaemon) return PictureSource::Screen;
  return PictureSource::UserSettings;
}

std::vector<std::string> GetImageCommand(PictureSource source, std::uint32_t window,
                                         std::uint32_t pixmap) {
  std::vector<std::string> command{"xscreensaver-getimage"};
  // --desktop allows the grab whatever the settings say; without it getimage follows them.
  if (source == PictureSource::Screen) command.emplace_back("--desktop");
  command.push_back(Hex(window));
  command.push_back(Hex(pixmap));
  return command;
}

}  // namespace orvane::hack
