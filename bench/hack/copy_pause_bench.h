// What a frame's pause costs the copies that follow it, on this machine and without X: the
// storm's 128 x 128 self-copies over a 1024 x 768 picture, back to back against in frames of the
// default batch with the default delay between them. Where the pause lets the picture fall out
// of the caches, each copy after it reads memory, and the X server's share of the CPU at the
// defaults grows by the same factor.
#pragma once

namespace orvane::hack::bench {

void MeasureCopiesAfterPause();

}  // namespace orvane::hack::bench
