// The characters the program reads by their ASCII meaning alone, in texts of any character type:
// what separates words on a command line or around a number, and letters without regard to
// case, A to Z only (no locale, so every build reads a text the same way).
#pragma once

namespace orvane::inline core {

template <class Char>
constexpr bool IsBlank(Char c) {
  return c == Char(' ') || c == Char('\t');
}

template <class Char>
constexpr bool IsDigit(Char c) {
  return c >= Char('0') && c <= Char('9');
}

template <class Char>
constexpr Char UpperAscii(Char c) {
  return (c >= Char('a') && c <= Char('z')) ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

}  // namespace orvane::inline core
