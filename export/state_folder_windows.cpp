// The state folder, file names and local time on Windows: paths are UTF-8
// inside the program and UTF-16 at the system.

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "export/emergency_copy.h"
#include "export/state_folder.h"

namespace {

std::string Utf8(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

std::wstring Wide(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace

std::string EmergencyCopyFolder() {
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (size == 0) return {};
    std::vector<wchar_t> value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
    if (length == 0 || length >= size) return {};
    return StateFolderFromLocalAppData(Utf8(std::wstring(value.data(), length)).c_str());
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

std::filesystem::path FileSystemPath(const std::string& utf8) { return std::filesystem::path(Wide(utf8)); }

std::string Utf8Name(const std::filesystem::path& name) { return Utf8(name.native()); }

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "\\" + name; }
