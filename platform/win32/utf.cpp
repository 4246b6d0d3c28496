// UTF-8 <-> UTF-16 with the system's own converters.

#include "platform/win32/utf.h"

#include <cstring>
#include <cwchar>

#include "platform/windows_api.h"

// Converts zero-terminated text between UTF-8 and UTF-16 in two passes: the first call has no
// buffer and returns the length needed, the second fills a string of that size.
std::wstring Widen(const char* utf8)
{
    // The converters treat a length of 0 as an error, so empty text returns early.
    if (!utf8 || !*utf8) return {};
    const int length = static_cast<int>(std::strlen(utf8));
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8, length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, length, wide.data(), wideLength);
    return wide;
}

std::string Narrow(const wchar_t* utf16)
{
    if (!utf16 || !*utf16) return {};
    const int length = static_cast<int>(std::wcslen(utf16));
    const int narrowLength = WideCharToMultiByte(CP_UTF8, 0, utf16, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, length, narrow.data(), narrowLength, nullptr, nullptr);
    return narrow;
}
