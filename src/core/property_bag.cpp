#include "core/property_bag.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/same_name.h"
#include "core/steps.h"

namespace orvane::inline core {
namespace {

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return L"";
  const auto last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

// Stored numbers may be written in decimal or after "&H" in hexadecimal.
std::optional<Double> NumberIn(const std::wstring& text) {
  return ReadNumber(std::wstring_view(text), HexNumbers::Allowed);
}

}  // namespace

Double NumberOf(const PropertyValue& value) {
  if (const auto* number = std::get_if<Double>(&value)) return *number;
  if (const auto* text = std::get_if<std::wstring>(&value)) {
    if (const auto number = NumberIn(*text)) return *number;
  }
  throw StepFailed{};
}

Boolean BooleanOf(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::wstring>(&value)) {
    const std::wstring word = Trimmed(*text);
    if (SameName(word, L"true")) return True;
    if (SameName(word, L"false")) return False;
  }
  return NumberOf(value) != 0 ? True : False;
}

Byte ByteOf(const PropertyValue& value) {
  return ToByte(NumberOf(value));
}
Integer IntegerOf(const PropertyValue& value) {
  return ToInteger(NumberOf(value));
}
Long LongOf(const PropertyValue& value) {
  return ToLong(NumberOf(value));
}

std::wstring TextOf(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::wstring>(&value)) return *text;
  if (const auto* number = std::get_if<Double>(&value)) return NumberText(*number);
  throw StepFailed{};
}

FontDescription FontOf(const PropertyValue& value) {
  if (const auto* font = std::get_if<FontDescription>(&value)) return *font;
  throw StepFailed{};
}

bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  if (a.index() == b.index()) return a == b;
  if (std::holds_alternative<FontDescription>(a) || std::holds_alternative<FontDescription>(b))
    return false;
  // One number, one text: equal when the text reads as that number.
  const auto& text = std::holds_alternative<std::wstring>(a) ? std::get<std::wstring>(a)
                                                             : std::get<std::wstring>(b);
  const Double number =
      std::holds_alternative<Double>(a) ? std::get<Double>(a) : std::get<Double>(b);
  const auto parsed = NumberIn(text);
  return parsed && *parsed == number;
}

PropertyBag::PropertyBag(std::initializer_list<Entry> stored) {
  for (const Entry& entry : stored) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return SameName(e.first, entry.first); });
    if (it != entries_.end()) {
      it->second = entry.second;
    } else {
      entries_.push_back(entry);
    }
  }
}

const PropertyBag::Entry* PropertyBag::Find(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (SameName(entry.first, name)) return &entry;
  }
  return nullptr;
}

PropertyValue PropertyBag::ReadProperty(std::string_view name,
                                        const PropertyValue& readDefault) const {
  const Entry* found = Find(name);
  return found != nullptr ? found->second : readDefault;
}

void PropertyBag::WriteProperty(std::string_view name, const PropertyValue& value,
                                const PropertyValue& writeDefault) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return SameName(e.first, name); });
  if (SameValue(value, writeDefault)) {
    // A default is not stored: it reads back as whatever the reader gives as its default.
    if (it != entries_.end()) entries_.erase(it);
    return;
  }
  if (it != entries_.end()) {
    it->second = value;
  } else {
    entries_.emplace_back(std::string(name), value);
  }
}

}  // namespace orvane::inline core
