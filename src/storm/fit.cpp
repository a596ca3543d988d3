#include "storm/fit.h"

#include <algorithm>

namespace orvane::storm {
namespace {

// part x whole / of, rounded to the nearest, halves up; at least 1.
int Share(long long part, long long whole, long long of) {
  return static_cast<int>(std::max(1LL, (2 * part * whole + of) / (2 * of)));
}

}  // namespace

PictureRect FitPicture(int pictureW, int pictureH, int screenW, int screenH) {
  if (pictureW <= 0 || pictureH <= 0 || screenW <= 0 || screenH <= 0) return {};
  // Compared in whole numbers: pictureW / pictureH against screenW / screenH.
  if (static_cast<long long>(pictureW) * screenH > static_cast<long long>(screenW) * pictureH) {
    const int width = Share(screenW, pictureH, screenH);
    return {(pictureW - width) / 2, 0, width, pictureH};
  }
  const int height = Share(screenH, pictureW, screenW);
  return {0, (pictureH - height) / 2, pictureW, height};
}

}  // namespace orvane::storm
