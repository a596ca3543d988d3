#include "hack/pacing/rate_meter.h"

#include <algorithm>
#include <cstdio>

namespace orvane::hack {
namespace {

constexpr int kPadding = 4;

}  // namespace

std::optional<Rates> RateMeter::Report(double nowSeconds) {
  const double elapsed = nowSeconds - since_;
  if (elapsed < 1.0) return std::nullopt;
  const Rates rates{frames_ / elapsed, std::clamp(1.0 - paused_ / elapsed, 0.0, 1.0)};
  since_ = nowSeconds;
  frames_ = 0;
  paused_ = 0;
  return rates;
}

std::vector<std::string> FormatRates(const Rates& rates) {
  char fps[32], load[32];
  // Fixed widths: the box keeps its size from one second to the next.
  std::snprintf(fps, sizeof fps, "FPS:  %5.1f", rates.framesPerSecond);
  std::snprintf(load, sizeof load, "Load: %5.1f%%", rates.load * 100);
  return {fps, load};
}

TextBox BoxFor(const std::vector<std::string>& lines, int charWidth, int ascent, int descent,
               int windowHeight) {
  std::size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  TextBox box;
  box.lineHeight = ascent + descent;
  box.width = static_cast<int>(widest) * charWidth + 2 * kPadding;
  box.height = static_cast<int>(lines.size()) * box.lineHeight + 2 * kPadding;
  box.x = 0;
  box.y = std::max(0, windowHeight - box.height);
  box.textX = kPadding;
  box.firstBaseline = box.y + kPadding + ascent;
  return box;
}

}  // namespace orvane::hack
