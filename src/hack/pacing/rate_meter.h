// --fps: the frame rate and the load, measured over about a second at a time, and the box in
// the bottom left corner where they are shown, as XScreenSaver's hacks show theirs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane::hack {

struct Rates {
  double framesPerSecond = 0;
  double load = 0;  // the share of the time not spent in the pauses, 0 to 1
};

class RateMeter {
 public:
  explicit RateMeter(double startSeconds) : since_(startSeconds) {}

  void Frame() { ++frames_; }
  // A pause (the delay, or the one after a sweep) of this many seconds.
  void Paused(double seconds) { paused_ += seconds; }

  // The rates since the last report, once at least a second has gone by; the counts start over.
  std::optional<Rates> Report(double nowSeconds);

 private:
  double since_;
  long frames_ = 0;
  double paused_ = 0;
};

// "FPS:   81.6" and "Load:   6.4%".
std::vector<std::string> FormatRates(const Rates& rates);

struct TextBox {
  int x = 0, y = 0, width = 0, height = 0;
  int firstBaseline = 0, lineHeight = 0, textX = 0;
  friend bool operator==(const TextBox&, const TextBox&) = default;
};

// The box for lines of text in a font of fixed-width characters, against the bottom left
// corner of a window windowHeight pixels high.
TextBox BoxFor(const std::vector<std::string>& lines, int charWidth, int ascent, int descent,
               int windowHeight);

}  // namespace orvane::hack
