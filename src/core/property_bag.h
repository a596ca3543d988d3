// The stored properties of one control, kept by its container: values by name. A value equal to
// the default given when writing is left out, a missing name reads as the default given when
// reading, and names match without regard to case.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/font_description.h"
#include "core/numbers.h"

namespace orvane::inline core {

// A number (Booleans as -1 and 0), a text or a font.
using PropertyValue = std::variant<Double, std::wstring, FontDescription>;

// Values as the handlers read them back; a value that does not convert fails the step.
Double NumberOf(const PropertyValue& value);
Boolean BooleanOf(const PropertyValue& value);
Byte ByteOf(const PropertyValue& value);
Integer IntegerOf(const PropertyValue& value);
Long LongOf(const PropertyValue& value);
std::wstring TextOf(const PropertyValue& value);
FontDescription FontOf(const PropertyValue& value);

// Whether a value equals a default: numbers and numeric texts compare as numbers.
bool SameValue(const PropertyValue& a, const PropertyValue& b);

class PropertyBag {
 public:
  using Entry = std::pair<std::string, PropertyValue>;

  PropertyBag() = default;
  // A bag that already holds these values, as a container keeps them.
  PropertyBag(std::initializer_list<Entry> stored);

  PropertyValue ReadProperty(std::string_view name, const PropertyValue& readDefault) const;
  void WriteProperty(std::string_view name, const PropertyValue& value,
                     const PropertyValue& writeDefault);

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const Entry* Find(std::string_view name) const;

  std::vector<Entry> entries_;
};

}  // namespace orvane::inline core
