// The plain file-system steps on Windows: UTF-8 paths in the program, UTF-16
// at the Win32 calls.

#include "files/file_system.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "files/windows_text.h"

namespace {

// Turns UTF-8 paths into UTF-16 with Wide before the Win32 calls, and turns names coming from the
// system back with Utf8. A path that cannot be converted ends the step early with that function's
// own failure value: a message, false, nullopt, an empty list or Unusable. MakeFolders converts
// once and leaves the work to MakeWideFolders, which calls itself for the parent folders. File and
// search handles are closed by the function that opened them, and GetLastError is read right after
// the call that failed.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the missing folders from the top down by calling itself on the parent first. For `C:\a\b`
// with only the drive there, the calls go to `C:\a` and then `C:`, which exists; on the way back
// `C:\a` and then `C:\a\b` are made. The first failure comes back unchanged through all levels.
std::string MakeWideFolders(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A file in the way of the folder is reported with the system's text for
        // ERROR_ALREADY_EXISTS.
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? "" : SystemReason(ERROR_ALREADY_EXISTS);
    }
    // Up to the nearest folder that is there: a drive ("C:") or a share's
    // root always is.
    const std::size_t separator = folder.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > 0) {
        const std::string failure = MakeWideFolders(folder.substr(0, separator));
        if (!failure.empty()) return failure;
    }
    // With no security descriptor given, the new folder takes its access rights from the folder
    // above it.
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        // Something else may make the same folder at the same time.
        const DWORD error = GetLastError();
        if (!(error == ERROR_ALREADY_EXISTS && IsFolder(folder))) return SystemReason(error);
    }
    return {};
}

}  // namespace

std::optional<std::string> PathFromEnvironment(const char* name) {
    std::wstring wideName;
    if (!Wide(name, wideName)) return std::nullopt;
    // Without a buffer the call returns the size needed, counting the closing null: 5 for the
    // value `C:\x`. The second call returns the length without it, 4, so success means a length
    // below the size. A variable set to nothing gives 1 and then 0, and is taken as not set.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // Gone, or grown, since the first call: taken as not set.
    if (length == 0 || length >= size) return std::nullopt;
    return Utf8(value.data(), static_cast<int>(length));
}

std::optional<std::string> HomeFolderOfAccount() { return std::nullopt; }

std::string TemporaryFolderOfOurOwn(const std::string& name) {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    // A result above MAX_PATH is the size the call would have needed, and the buffer then holds no
    // usable path.
    if (length == 0 || length > MAX_PATH) return {};
    // GetTempPathW ends its path with a backslash. It is trimmed below because JoinPath adds its
    // own: `C:\T\` and `x` become `C:\T\x`.
    std::string folder = Utf8(path, static_cast<int>(length));
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    if (folder.empty()) return {};
    return JoinPath(folder, name);
}

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

std::string MakeFolders(const std::string& folder) {
    std::wstring wide;
    if (!Wide(folder, wide)) return "The path is not valid UTF-8 text";
    return MakeWideFolders(wide);
}

std::string MakePrivateFolder(const std::string& folder) { return MakeFolders(folder); }

std::vector<RegularFile> RegularFilesIn(const std::string& folder) {
    std::vector<RegularFile> files;
    std::wstring pattern;
    // An empty folder has to stop here: back() needs at least one character, and the pattern `\*`
    // would list the root of the current drive.
    if (folder.empty() || !Wide(folder, pattern)) return files;
    const wchar_t last = pattern.back();
    // After a colon no backslash is added, since `C:*` means the current folder on C: while `C:\*`
    // means its root.
    pattern += (last == L'\\' || last == L'/' || last == L':') ? L"*" : L"\\*";
    WIN32_FIND_DATAW found{};
    // FindExInfoBasic leaves out the short 8.3 names, which nothing here uses.
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on to
        // the next entry. The entries `.` and `..` drop out here as folders.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
        // The two 32-bit halves are joined into one count of 100 ns steps from 1601. Unlike in
        // ModifiedTime it is not converted to 1970, since it serves only for ordering.
        const std::int64_t modified = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
            found.ftLastWriteTime.dwLowDateTime);
        files.push_back({Utf8(found.cFileName, static_cast<int>(std::wcslen(found.cFileName))), modified});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::wstring widePath;
    if (!Wide(path, widePath)) return false;
    // Sharing everything lets other programs go on writing, renaming or deleting the file while it
    // is read here, and lets this open succeed while they have it open for writing, if they share
    // reading.
    const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char chunk[16384];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &count, nullptr)) {
            CloseHandle(file);
            bytes.clear();
            return false;
        }
        // A successful read of zero bytes marks the end of the file.
        if (count == 0) break;
        bytes.append(chunk, count);
    }
    CloseHandle(file);
    return true;
}

std::optional<std::time_t> ModifiedTime(const std::string& path) {
    std::wstring widePath;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Wide(path, widePath) || !GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    // FILETIME counts 100 ns from 1601; 11644473600 seconds lie between then and 1970.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    // Ten million ticks make a second, so 116444736000000000 ticks become 11644473600 seconds and
    // the result is 0, the start of 1970.
    return static_cast<std::time_t>(ticks / 10000000 - 11644473600ULL);
}

std::string RemoveFile(const std::string& path) {
    std::wstring widePath;
    if (!Wide(path, widePath)) return "The path is not valid UTF-8 text";
    if (!DeleteFileW(widePath.c_str())) {
        const DWORD error = GetLastError();
        // A missing parent folder also means that the file is gone, so both errors count as
        // success.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return SystemReason(error);
    }
    return {};
}

FoundFile ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::wstring widePath;
    if (!Wide(path, widePath)) return FoundFile::Unusable;
    // The reparse point itself, not what it names; a folder cannot be opened
    // this way at all.
    const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FoundFile::Nothing
                                                                              : FoundFile::Unusable;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // The && chain matters: only for a disk file is the information asked for, and only when that
    // succeeds are its fields read. A high size half of 0 means less than 4 GiB, so the low half
    // alone can then be compared with maxBytes.
    const bool plain = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
                       !(information.dwFileAttributes &
                         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) &&
                       information.nFileSizeHigh == 0 && information.nFileSizeLow <= maxBytes;
    if (!plain) {
        CloseHandle(file);
        return FoundFile::Unusable;
    }
    // The extra byte shows a file that grew after the check: with maxBytes 100 the buffer holds
    // 101, and a total of 101 is rejected below.
    bytes.resize(maxBytes + 1);
    std::size_t total = 0;
    bool failed = false;
    while (total < bytes.size()) {
        DWORD count = 0;
        // ReadFile takes a 32-bit count; asking for at most 1048576 bytes at a time keeps the cast
        // from cutting off a larger size.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - total, 1 << 20));
        if (!ReadFile(file, bytes.data() + total, wanted, &count, nullptr)) {
            failed = true;
            break;
        }
        if (count == 0) break;
        total += count;
    }
    CloseHandle(file);
    if (failed || total > maxBytes) {
        bytes.clear();
        return FoundFile::Unusable;
    }
    // Cuts the buffer down to the bytes that arrived; an empty file gives Read with empty `bytes`.
    bytes.resize(total);
    return FoundFile::Read;
}

// As no flag allows copying, a move of a file to another drive fails with the system's reason
// instead of becoming a copy and a delete.
std::string MoveAside(const std::string& from, const std::string& to) {
    std::wstring wideFrom, wideTo;
    if (!Wide(from, wideFrom) || !Wide(to, wideTo)) return "The path is not valid UTF-8 text";
    // Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced.
    if (!MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0)) return SystemReason(GetLastError());
    return {};
}
