#include "command_line.h"

#include <cstdlib>

namespace orvane {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

char16_t ToUpperAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
}

// Reads [sign] digits [. digits] [exponent] from the start of text. Returns the number of
// characters that form the number (0 when there is none) and the number in ASCII.
std::size_t ScanNumber(std::u16string_view text, std::string& ascii) {
  std::size_t i = 0;
  ascii.clear();
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    ascii += static_cast<char>(text[i++]);
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ascii += static_cast<char>(text[i++]), ++digits;
  if (i < text.size() && text[i] == u'.') {
    ascii += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) ascii += static_cast<char>(text[i++]), ++digits;
  }
  if (digits == 0) return 0;
  const std::size_t mantissaEnd = i;
  if (i < text.size() && (ToUpperAscii(text[i]) == u'E' || ToUpperAscii(text[i]) == u'D')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
      exponent += static_cast<char>(text[j++]);
    std::size_t expDigits = 0;
    while (j < text.size() && IsDigit(text[j]))
      exponent += static_cast<char>(text[j++]), ++expDigits;
    if (expDigits > 0) {
      ascii += exponent;
      return j;
    }
  }
  return mantissaEnd;
}

Double ToDouble(const std::string& ascii) {
  return std::strtod(ascii.c_str(), nullptr);
}

}  // namespace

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
  return std::u16string(1, ToUpperAscii(argumentText[1]));
}

std::u16string HandleText(std::u16string_view argumentText) {
  if (argumentText.size() < 4) return {};
  return std::u16string(argumentText.substr(3));
}

std::optional<Double> ParseNumber(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::string ascii;
  const std::size_t used = ScanNumber(text, ascii);
  if (used == 0 || used != text.size()) return std::nullopt;
  return ToDouble(ascii);
}

Double LeadingNumber(std::u16string_view text) {
  std::u16string packed;
  for (char16_t c : text) {
    if (c != u' ' && c != u'\t' && c != u'\n') packed += c;
  }
  std::string ascii;
  if (ScanNumber(packed, ascii) == 0) return 0.0;
  return ToDouble(ascii);
}

}  // namespace orvane
