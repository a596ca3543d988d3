#include "property_bag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "steps.h"

namespace orvane {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) {
             return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
           };
           return lower(x) == lower(y);
         });
}

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return L"";
  const auto last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

// A text read as a number: decimal, or hexadecimal after "&H"; nothing else may follow.
bool ParseNumber(const std::wstring& raw, Double* out) {
  const std::wstring text = Trimmed(raw);
  if (text.empty()) return false;
  if (text.size() > 2 && (text.compare(0, 2, L"&H") == 0 || text.compare(0, 2, L"&h") == 0)) {
    const std::wstring digits = text.substr(2);
    if (digits.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos) return false;
    if (digits.size() > 8) return false;
    *out = static_cast<Double>(std::wcstoul(digits.c_str(), nullptr, 16));
    return true;
  }
  wchar_t* end = nullptr;
  const Double value = std::wcstod(text.c_str(), &end);
  if (end == text.c_str() || *end != L'\0' || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

}  // namespace

Double NumberOf(const PropertyValue& value) {
  if (const auto* number = std::get_if<Double>(&value)) return *number;
  if (const auto* text = std::get_if<std::wstring>(&value)) {
    Double parsed = 0;
    if (ParseNumber(*text, &parsed)) return parsed;
  }
  throw StepFailed{};
}

Boolean BooleanOf(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::wstring>(&value)) {
    const std::wstring word = Lower(Trimmed(*text));
    if (word == L"true") return True;
    if (word == L"false") return False;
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
  if (const auto* number = std::get_if<Double>(&value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", *number);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
  }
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
  Double parsed = 0;
  return ParseNumber(text, &parsed) && parsed == number;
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

}  // namespace orvane
