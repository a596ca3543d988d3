#include "linux/pacing/frame_pacer.h"

#include <algorithm>

namespace orvane::hack {
namespace {

long Overlap(long start, long length, long extent) {
  return std::max(0L, std::min(start + length, extent) - std::max(start, 0L));
}

}  // namespace

long VisiblePixels(Integer x, Integer y, Integer w, Integer h, Integer width, Integer height) {
  return Overlap(x, w, width) * Overlap(y, h, height);
}

FrameEnd FramePacer::AfterPass(const saver::PassDrawing& drawing, Integer width, Integer height) {
  if (drawing.snapshot) sweeping_ = true;
  if (const auto& s = drawing.snapshot)
    pixels_ += VisiblePixels(s->x, s->y, s->width, s->height, width, height);
  if (const auto& b = drawing.block)
    pixels_ += VisiblePixels(b->x, b->y, b->width, b->height, width, height);
  if (!drawing.sweepEnded && delayMicros_ == 0 && pixels_ < kFramePixels) return FrameEnd::None;
  const bool wait = drawing.sweepEnded || delayMicros_ > 0 || sweeping_;
  pixels_ = 0;
  sweeping_ = false;
  return wait ? FrameEnd::Completed : FrameEnd::Handover;
}

}  // namespace orvane::hack
