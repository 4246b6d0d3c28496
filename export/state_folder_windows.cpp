// Where the emergency copies go on Windows, and the local time that names
// them.

#include <windows.h>

#include <ctime>
#include <vector>

#include "export/emergency_copy.h"
#include "files/windows_text.h"

std::string EmergencyCopyFolder() {
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (size == 0) return {};
    std::vector<wchar_t> value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
    if (length == 0 || length >= size) return {};
    return StateFolderFromLocalAppData(Utf8(value.data(), static_cast<int>(length)).c_str());
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}
