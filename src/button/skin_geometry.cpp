#include "button/skin_geometry.h"

#include "core/steps.h"

namespace orvane::button {

PieceGeometry GeometryFor(Single widthTwips, Single heightTwips) {
  PieceGeometry g;
  Step([&] { g.innerWidth = ToInteger(static_cast<Double>(widthTwips) - 2 * kBorder); });
  Step([&] { g.innerHeight = ToInteger(static_cast<Double>(heightTwips) - 2 * kBorder); });
  Step([&] { g.right = AddInteger(g.innerWidth, kBorder); });
  Step([&] { g.bottom = AddInteger(g.innerHeight, kBorder); });
  return g;
}

std::array<Piece, 8> FramePieces(const PieceGeometry& g) {
  constexpr Integer b = kBorder;
  constexpr Integer bandWidth = kSkinWidth - 2 * kBorder;    // 840
  constexpr Integer bandHeight = kSkinHeight - 2 * kBorder;  // 255
  constexpr Integer farX = kSkinWidth - kBorder;             // 900
  constexpr Integer farY = kSkinHeight - kBorder;            // 315
  return {{
      {0, 0, b, b, 0, 0, b, b},
      {b, 0, g.innerWidth, b, b, 0, bandWidth, b},
      {g.right, 0, b, b, farX, 0, b, b},
      {g.right, b, b, g.innerHeight, farX, b, b, bandHeight},
      {g.right, g.bottom, b, b, farX, farY, b, b},
      {b, g.bottom, g.innerWidth, b, b, farY, bandWidth, b},
      {0, g.bottom, b, b, 0, farY, b, b},
      {0, b, b, g.innerHeight, 0, b, b, bandHeight},
  }};
}

Single CaptionTop(Single heightTwips, Single captionHeightTwips) {
  return (heightTwips - captionHeightTwips - 20.0f) / 2.0f;
}

}  // namespace orvane::button
