// orvane: the storm as an XScreenSaver hack.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hack/options/options.h"
#include "hack/process/stop_signal.h"
#include "hack/x11/connection.h"
#include "hack/x11/storm_picture.h"
#include "hack/x11/storm_window.h"
#include "hack/x11/target_window.h"

namespace orvane::hack {
namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

int Run(const Options& options) {
  StopSignal::Install();
  // Through the environment, so that xscreensaver-getimage draws on the same display.
  if (!options.display.empty()) setenv("DISPLAY", options.display.c_str(), 1);
  const auto x = x11::Connection::Open();
  if (!x) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      std::fprintf(stderr, "orvane: cannot open the X display: DISPLAY is not set\n");
    } else {
      std::fprintf(stderr, "orvane: cannot open the X display '%s'\n", display);
    }
    return kFailure;
  }
  std::string error;
  const auto target = x11::OpenTarget(*x, options, error);
  if (!target) {
    // Asked to stop as it started, it may find the window already gone: the daemon ends a hack
    // and destroys its window at once when the screen is unblanked just after blanking.
    if (StopSignal::Requested()) return 0;
    std::fprintf(stderr, "orvane: %s\n", error.c_str());
    return kFailure;
  }
  const x11::StormPicture picture = x11::TakePicture(*x, *target, PictureSourceFor(options));
  bool lost = false;
  {
    x11::StormWindow storm(*x, *target, picture.pixmap, options);
    if (!picture.stopped) storm.Start();
    while (storm.Running()) storm.Pass();
    lost = x->Broken();  // as the storm ended, before the tidying up talks to the server again
    storm.Finish();
  }
  xcb_free_pixmap(x->get(), picture.pixmap);
  if (lost && !StopSignal::Requested()) {
    std::fprintf(stderr, "orvane: the connection to the X server was lost\n");
    return kFailure;
  }
  return 0;
}

}  // namespace
}  // namespace orvane::hack

int main(int argc, char** argv) {
  using namespace orvane::hack;
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = ParseOptions(args, std::getenv("XSCREENSAVER_WINDOW"));
  if (const auto* error = std::get_if<OptionError>(&parsed)) {
    std::fprintf(stderr, "orvane: %s\nTry 'orvane --help' for the options.\n",
                 error->message.c_str());
    return kUsageError;
  }
  const Options& options = std::get<Options>(parsed);
  // As XScreenSaver's hacks state theirs: the version and the release's date, also atop the usage.
  constexpr const char* kVersion = "orvane " ORVANE_VERSION " (" ORVANE_RELEASED ")\n";
  if (options.help) {
    std::printf("%s\n%s", kVersion, Usage("orvane").c_str());
    return 0;
  }
  if (options.version) {
    std::fputs(kVersion, stdout);
    return 0;
  }
  const int code = Run(options);
  // Asked to stop, with all put back: ended by the signal, as XScreenSaver expects of a hack.
  StopSignal::EndByTheSignal();
  return code;
}
