// -geometry for a window of its own, read as X programs read it (XParseGeometry):
// [=][WIDTHxHEIGHT][{+-}X{+-}Y], a minus offset counting from the right or bottom edge.
#pragma once

#include <optional>
#include <string_view>

namespace orvane::hack {

inline constexpr int kMaxWindowSide = 32767;  // the storm's screen size is an Integer

struct Geometry {
  std::optional<int> width, height;  // both or neither
  std::optional<int> x, y;           // both or neither; magnitudes
  bool fromRight = false, fromBottom = false;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// nullopt for anything else, a side of 0 or one above kMaxWindowSide.
std::optional<Geometry> ParseGeometry(std::string_view text);

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Where the window goes on a screen of that size: the whole screen unless the geometry says
// otherwise; a size alone is placed at the top left corner.
Placement PlaceWindow(const std::optional<Geometry>& geometry, int screenWidth, int screenHeight);

}  // namespace orvane::hack
