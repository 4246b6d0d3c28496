#pragma once

// Text where the program meets the Win32 API: paths are UTF-8 inside the
// program and UTF-16 at the system calls. Windows only.

#include <windows.h>

#include <string>

// The UTF-8 form of `length` UTF-16 units at `text`.
std::string Utf8(const wchar_t* text, int length);

// The UTF-16 form of a UTF-8 path; false when `utf8` is not valid UTF-8.
bool Wide(const std::string& utf8, std::wstring& wide);

// The system's own words for `error`, without the closing full stop.
std::string SystemReason(DWORD error);
