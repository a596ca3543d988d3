#include "core/number_text.h"

#include <cmath>
#include <cstdint>

#include "core/ascii.h"
#include "core/steps.h"

namespace orvane::inline core {
namespace {

constexpr int kExactPowers = 22;     // 10^22 is the largest power of ten a Double holds exactly
constexpr int kMantissaDigits = 19;  // digits that an unsigned 64-bit number always holds
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

long double PowerOfTen(int exponent) {
  long double result = 1.0L;
  long double square = 10.0L;
  for (int e = exponent < 0 ? -exponent : exponent; e != 0; e >>= 1) {
    if ((e & 1) != 0) result *= square;
    square *= square;
  }
  return exponent < 0 ? 1.0L / result : result;
}

// mantissa x 10^exponent, correctly rounded while both are exact in a Double, otherwise
// within a unit in the last place.
Double Compose(std::uint64_t mantissa, long exponent) {
  if (mantissa == 0) return 0.0;
  if (exponent > 400) return HUGE_VAL;
  if (exponent < -400) return 0.0;
  const int e = static_cast<int>(exponent);
  if (mantissa <= kExactMantissa && e >= -kExactPowers && e <= kExactPowers) {
    const Double m = static_cast<Double>(mantissa);
    const Double power = static_cast<Double>(PowerOfTen(e < 0 ? -e : e));
    return e < 0 ? m / power : m * power;
  }
  return static_cast<Double>(static_cast<long double>(mantissa) * PowerOfTen(e));
}

template <class Char>
std::optional<Double> ReadHex(std::basic_string_view<Char> digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (Char c : digits) {
    int digit = 0;
    const Char upper = UpperAscii(c);
    if (IsDigit(c)) {
      digit = static_cast<int>(c - Char('0'));
    } else if (upper >= Char('A') && upper <= Char('F')) {
      digit = static_cast<int>(upper - Char('A')) + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return static_cast<Double>(value);
}

void AppendDigits(std::wstring& text, std::uint64_t value) {
  wchar_t digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) text += digits[--count];
}

}  // namespace

template <class Char>
std::size_t ScanDecimal(std::basic_string_view<Char> text, Double& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) {
    negative = text[i] == Char('-');
    ++i;
  }
  std::uint64_t mantissa = 0;
  int kept = 0;
  long exponent = 0;
  std::size_t digits = 0;
  auto take = [&](Char c, bool fraction) {
    ++digits;
    if (kept == 0 && c == Char('0')) {
      if (fraction) --exponent;  // leading zeros of a fraction only move the point
      return;
    }
    if (kept < kMantissaDigits) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - Char('0'));
      ++kept;
      if (fraction) --exponent;
    } else if (!fraction) {
      ++exponent;  // digits past what the mantissa holds only scale it
    }
  };
  while (i < text.size() && IsDigit(text[i])) take(text[i++], false);
  if (i < text.size() && text[i] == Char('.')) {
    ++i;
    while (i < text.size() && IsDigit(text[i])) take(text[i++], true);
  }
  if (digits == 0) return 0;
  std::size_t used = i;
  if (i < text.size() && (UpperAscii(text[i]) == Char('E') || UpperAscii(text[i]) == Char('D'))) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == Char('+') || text[j] == Char('-'))) {
      negativeExponent = text[j] == Char('-');
      ++j;
    }
    long written = 0;
    const std::size_t first = j;
    while (j < text.size() && IsDigit(text[j])) {
      if (written < 100000) written = written * 10 + static_cast<long>(text[j] - Char('0'));
      ++j;
    }
    if (j > first) {
      exponent += negativeExponent ? -written : written;
      used = j;
    }
  }
  const Double magnitude = Compose(mantissa, exponent);
  value = negative ? -magnitude : magnitude;
  return used;
}

template <class Char>
std::optional<Double> ReadNumber(std::basic_string_view<Char> text, HexNumbers hex) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (hex == HexNumbers::Allowed && text.size() > 2 && text[0] == Char('&') &&
      UpperAscii(text[1]) == Char('H')) {
    return ReadHex(text.substr(2));
  }
  Double value = 0;
  const std::size_t used = ScanDecimal(text, value);
  if (used == 0 || used != text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::wstring NumberText(Double value) {
  if (!std::isfinite(value)) throw StepFailed{};
  std::wstring text;
  if (value < 0) text += L'-';
  const Double magnitude = std::fabs(value);
  if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
    AppendDigits(text, static_cast<std::uint64_t>(magnitude));
    return text;
  }
  // Fifteen significant digits, as printf's "%.15g" gives them.
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  std::uint64_t digits = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    digits = static_cast<std::uint64_t>(
        std::llround(static_cast<long double>(magnitude) * PowerOfTen(14 - exponent)));
    if (digits < 100000000000000ULL) {
      --exponent;
    } else if (digits >= 1000000000000000ULL) {
      ++exponent;
    } else {
      break;
    }
  }
  std::wstring significant;
  AppendDigits(significant, digits);
  while (significant.size() > 1 && significant.back() == L'0') significant.pop_back();
  if (exponent < -4 || exponent >= 15) {
    text += significant[0];
    if (significant.size() > 1) text += L'.' + significant.substr(1);
    text += exponent < 0 ? L"e-" : L"e+";
    const int shown = exponent < 0 ? -exponent : exponent;
    if (shown < 10) text += L'0';
    AppendDigits(text, static_cast<std::uint64_t>(shown));
  } else if (exponent < 0) {
    text += L"0.";
    text.append(static_cast<std::size_t>(-exponent - 1), L'0');
    text += significant;
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (significant.size() <= whole) {
      text += significant;
      text.append(whole - significant.size(), L'0');
    } else {
      text += significant.substr(0, whole) + L'.' + significant.substr(whole);
    }
  }
  return text;
}

template std::size_t ScanDecimal(std::basic_string_view<char>, Double&);
template std::size_t ScanDecimal(std::basic_string_view<char16_t>, Double&);
template std::size_t ScanDecimal(std::basic_string_view<wchar_t>, Double&);
template std::optional<Double> ReadNumber(std::basic_string_view<char>, HexNumbers);
template std::optional<Double> ReadNumber(std::basic_string_view<char16_t>, HexNumbers);
template std::optional<Double> ReadNumber(std::basic_string_view<wchar_t>, HexNumbers);

}  // namespace orvane::inline core
