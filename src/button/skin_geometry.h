// Where the eight frame pieces of a 960 x 375 twip skin go on a control of any size: corners at
// their own size, the top and bottom bands stretched across, the side bands down. The skin's
// face (inside a 60 twip border) is never copied.
#pragma once

#include <array>

#include "core/numbers.h"

namespace orvane::button {

inline constexpr Integer kSkinWidth = 960;   // twips
inline constexpr Integer kSkinHeight = 375;  // twips
inline constexpr Integer kBorder = 60;       // twips

// One stretched copy, in twips: destination, then source within the skin.
struct Piece {
  Integer x = 0, y = 0, width = 0, height = 0;
  Integer srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
  friend bool operator==(const Piece&, const Piece&) = default;
};

// The control's size less the border, as 16-bit values. A value that does not fit stays 0.
struct PieceGeometry {
  Integer innerWidth = 0;   // W - 120
  Integer innerHeight = 0;  // H - 120
  Integer right = 0;        // W - 60
  Integer bottom = 0;       // H - 60
};

PieceGeometry GeometryFor(Single widthTwips, Single heightTwips);

// The eight pieces in painting order: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left.
std::array<Piece, 8> FramePieces(const PieceGeometry& g);

// Where the caption goes down the control: (H - its height - 20) / 2.
Single CaptionTop(Single heightTwips, Single captionHeightTwips);

}  // namespace orvane::button
