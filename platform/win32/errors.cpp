// The system's reason for a failure, in words for the layer's error reports.

#include "platform/win32/internal.h"
#include "platform/win32/utf.h"

std::string SystemErrorText(DWORD code)
{
    if (code == 0) return "the system gave no reason";
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (!length) return "error " + std::to_string(code);
    std::string result = Narrow(text);
    LocalFree(text);
    // The system's messages end with a line break.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) {
        result.pop_back();
    }
    return result + " (error " + std::to_string(code) + ")";
}
