#include "core/command_line.h"

#include "core/ascii.h"
#include "core/number_text.h"

namespace orvane::inline core {

std::u16string ArgumentText(std::u16string_view commandLine) {
  std::size_t i = 0;
  if (i < commandLine.size() && commandLine[i] == u'"') {
    const std::size_t close = commandLine.find(u'"', 1);
    i = close == std::u16string_view::npos ? commandLine.size() : close + 1;
  } else {
    while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
  }
  while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
  return std::u16string(commandLine.substr(i));
}

std::u16string ModeLetter(std::u16string_view argumentText) {
  if (argumentText.size() < 2) return {};
  return std::u16string(1, UpperAscii(argumentText[1]));
}

std::u16string HandleText(std::u16string_view argumentText) {
  if (argumentText.size() < 4) return {};
  return std::u16string(argumentText.substr(3));
}

Double LeadingNumber(std::u16string_view text) {
  std::u16string packed;
  for (char16_t c : text) {
    if (!IsBlank(c) && c != u'\n') packed += c;
  }
  Double value = 0;
  if (ScanDecimal(std::u16string_view(packed), value) == 0) return 0.0;
  return value;
}

}  // namespace orvane::inline core
