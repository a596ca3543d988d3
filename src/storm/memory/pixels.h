// Pictures in memory and the copies between them, as the storm's BitBlt calls do them on the
// Windows screen: clipped to both pictures, overlapping parts of one picture copied
// as if from a copy taken first.
#pragma once

#include <cstdint>

namespace orvane::storm {

// width x height pixels of 32 bits, row by row from the top left (the page shows the bytes as
// red, green, blue and alpha).
struct Picture {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// A width x height copy from (srcX, srcY) of source to (x, y) of target. Only pixels whose
// source and destination both lie inside their pictures are copied; the others stay as they
// were.
void CopyPixels(Picture target, int x, int y, int width, int height, Picture source, int srcX,
                int srcY);

// The whole of source onto target of the same size.
void CopyAll(Picture target, Picture source);

}  // namespace orvane::storm
