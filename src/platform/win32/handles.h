// Windows' handles as the Longs that the seam passes them as (platform.h: 32 significant bits,
// sign-extended on 64-bit Windows), and back: the one conversion, for the binding and for the
// program's procedures that hand the toolkit's handles (a form's window, a picture box's device
// context) to the seam.
#pragma once

#include <windows.h>

#include <concepts>

#include "core/numbers.h"

namespace orvane::inline platform {

template <class Handle>
concept SeamHandle =
    std::same_as<Handle, HWND> || std::same_as<Handle, HDC> || std::same_as<Handle, HANDLE>;

template <SeamHandle Handle>
Long ToLong(Handle handle) {
  return static_cast<Long>(reinterpret_cast<INT_PTR>(handle));
}

template <SeamHandle Handle>
Handle FromLong(Long value) {
  return reinterpret_cast<Handle>(static_cast<INT_PTR>(value));
}

}  // namespace orvane::inline platform
