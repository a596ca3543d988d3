// How a picture is fitted to a screen of another size, the same on every front end that scales
// one: it covers the whole screen and keeps its aspect, centred, so that nothing is distorted and
// no bar is left; what does not fit is cut off evenly on both sides.
#pragma once

namespace orvane::storm {

// A part of a picture, in its pixels.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The part of a pictureW x pictureH picture to scale into the whole of a screenW x screenH
// screen: all of the picture's height and a centred part of its width when the picture is wider
// than the screen in aspect, else all of its width and a centred part of its height; the whole
// picture for one of the screen's aspect (1:1 for one of its size). The cut-off part's size is
// rounded to the nearest pixel, halves up, and never below 1; the corner lies at half the rest,
// rounded down. Empty for an empty picture or screen.
PictureRect FitPicture(int pictureW, int pictureH, int screenW, int screenH);

}  // namespace orvane::storm
