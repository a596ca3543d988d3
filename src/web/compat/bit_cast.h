// Emscripten 3.1.6 ships a libc++ that predates std::bit_cast; the compiler's builtin does the
// same. Included ahead of every source of the module.
#pragma once

#include <bit>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
