// What the tools need to know of Wine: whether they run under it, its window-manager setting,
// and how many GDI objects this process holds (Wine has no GetGuiResources).
#pragma once

#include <windows.h>

namespace orvane::bench {

inline bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine hands windows to the X window manager unless told otherwise; with no manager running (a
// bare Xvfb) every hidden full-screen window then waits two seconds for it. A new process reads
// the setting when it starts.
inline void SetWineWindowsManaged(bool managed) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (managed) {
    RegDeleteValueW(key, L"Managed");
  } else {
    const wchar_t value[] = L"N";
    RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  }
  RegCloseKey(key);
}

// GDI objects of this process. Windows counts them; Wine's handle table answers for an index
// alone (a handle without its generation), so every live entry can be probed.
inline DWORD GdiObjectCount() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted != 0 || !UnderWine()) return counted;
  DWORD live = 0;
  for (UINT_PTR index = 1; index < 0x10000; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++live;
  }
  return live;
}

}  // namespace orvane::bench
