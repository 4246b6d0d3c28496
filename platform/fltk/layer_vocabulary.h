#pragma once

// The Windows names this backend uses for its own work and the program never
// names: the messages it sends that no table of the program takes, the
// replace question's Yes/No box, the system menu's Close entry, and packing
// message parameters. With <windows.h> these come from the system.

#include "platform/windows_api.h"

inline LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<DWORD>((static_cast<DWORD>(low) & 0xFFFF) |
                                                  ((static_cast<DWORD>(high) & 0xFFFF) << 16)));
}
inline WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELPARAM(low, high))); }

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;

// Key and button state in the wParam of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT ICON_SMALL = 0;
inline constexpr UINT ICON_BIG = 1;

// System commands. The low four bits of a system command are the platform's.
inline constexpr UINT SC_CLOSE = 0xF060;

