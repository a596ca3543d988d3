// The application's mouse pointer as the windows see it: the hourglass while the forms force
// the wait cursor, else the default (each window's own cursor).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "forms/win32/screen.h"

namespace orvane::testing {

inline forms::MousePointer MousePointerNow() {
  const void* forced = forms::OverrideCursor();
  if (forced == nullptr) return forms::MousePointer::Default;
  EXPECT_EQ(forced, LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  return forms::MousePointer::Hourglass;
}

}  // namespace orvane::testing
