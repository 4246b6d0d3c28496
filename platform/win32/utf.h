#pragma once

// Text is UTF-8 inside the program and UTF-16 at the Windows API: these
// convert at that border. Invalid sequences become U+FFFD rather than being
// dropped, so a name is never silently shortened.

#include <string>

std::wstring Widen(const char* utf8);  // nullptr gives ""
std::string Narrow(const wchar_t* utf16);  // nullptr gives ""
