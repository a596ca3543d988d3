#include "hack/options/geometry.h"

#include <cctype>

namespace orvane::hack {
namespace {

// Reads digits at text[at...]; nullopt when there are none or too many.
std::optional<int> Digits(std::string_view text, std::size_t& at) {
  long value = 0;
  const std::size_t start = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
    value = value * 10 + (text[at] - '0');
    if (value > kMaxWindowSide) return std::nullopt;
    ++at;
  }
  if (at == start) return std::nullopt;
  return static_cast<int>(value);
}

// A signed offset at text[at...]: true in negative when it counts from the far edge.
std::optional<int> Offset(std::string_view text, std::size_t& at, bool& negative) {
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
  negative = text[at++] == '-';
  return Digits(text, at);
}

}  // namespace

std::optional<Geometry> ParseGeometry(std::string_view text) {
  Geometry geometry;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '=') ++at;
  if (at < text.size() && text[at] != '+' && text[at] != '-') {
    geometry.width = Digits(text, at);
    if (!geometry.width || at >= text.size() || (text[at] != 'x' && text[at] != 'X')) {
      return std::nullopt;
    }
    ++at;
    geometry.height = Digits(text, at);
    if (!geometry.height || *geometry.width == 0 || *geometry.height == 0) return std::nullopt;
  }
  if (at < text.size()) {
    geometry.x = Offset(text, at, geometry.fromRight);
    if (!geometry.x) return std::nullopt;
    geometry.y = Offset(text, at, geometry.fromBottom);
    if (!geometry.y) return std::nullopt;
  }
  if (at != text.size() || (!geometry.width && !geometry.x)) return std::nullopt;
  return geometry;
}

Placement PlaceWindow(const std::optional<Geometry>& geometry, int screenWidth, int screenHeight) {
  Placement place{0, 0, screenWidth, screenHeight};
  if (!geometry) return place;
  if (geometry->width) {
    place.width = *geometry->width;
    place.height = *geometry->height;
  }
  if (geometry->x) {
    place.x = geometry->fromRight ? screenWidth - place.width - *geometry->x : *geometry->x;
    place.y = geometry->fromBottom ? screenHeight - place.height - *geometry->y : *geometry->y;
  }
  return place;
}

}  // namespace orvane::hack
