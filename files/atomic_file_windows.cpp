// WriteFileAtomically on Windows: the new file is written beside the target
// under a hidden temporary name, flushed to disk, and moved over the target
// in one step. Paths are UTF-8 inside the program and UTF-16 at the system
// calls, so any file name the user can type is saved under that name. The
// bytes are written as they are: the text's CRLF line ends stay CRLF.
//
// Windows has no unnamed files, so a save killed midway may leave the hidden
// temporary file behind. The new file gets the folder's default access rights,
// as any new file there does.

#include "files/atomic_file.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "files/windows_text.h"

namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr DWORD kLargestWrite = DWORD{1} << 30;

std::string Failure(const std::string& path, const std::string& step, const std::string& reason) {
    return "Could not save \"" + path + "\": " + reason + " (" + step +
           "). Any file already there is unchanged.";
}

std::string Failure(const std::string& path, const std::string& step, DWORD error) {
    return Failure(path, step, SystemReason(error));
}

const char* const kIsAFolder = "Is a folder, not a file";

// The folder part of `path` and the name in it. Windows takes both '\' and
// '/' between names. The folder keeps what makes it mean the same thing on
// its own: "C:\" for the root of C:, "C:" for the current folder there, "."
// for a bare name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (separator == std::string::npos) {
        if (drive) return {path.substr(0, 2), path.substr(2)};
        return {".", path};
    }
    const bool root = separator == 0 || (drive && separator == 2);
    return {path.substr(0, root ? separator + 1 : separator), path.substr(separator + 1)};
}

// A name that nothing else in the folder is likely to use; CREATE_NEW makes
// sure.
std::wstring TemporaryPathIn(const std::wstring& folder) {
    static unsigned counter = 0;
    const bool bare = folder.back() == L'\\' || folder.back() == L'/' || folder.back() == L':';
    return folder + (bare ? L"" : L"\\") + L".scrivel-save-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter) + L"-" + std::to_wstring(GetTickCount64() & 0xffffff) + L".tmp";
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestWrite));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Writes `bytes` to the new file, flushes them to disk and takes away the
// hidden mark it was created with, so that the file in place of the target
// looks like any other. Returns the step that failed, with the last error
// set, or nullptr.
const char* Fill(HANDLE file, std::string_view bytes) {
    if (!WriteAll(file, bytes)) return "writing the file";
    if (!FlushFileBuffers(file)) return "flushing the file to disk";
    FILE_BASIC_INFO info{};
    info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info)) {
        return "making the new file visible";
    }
    return nullptr;
}

}  // namespace

namespace {

// Writes the file under a hidden temporary name beside `path`, then moves it
// to `path`, over an existing file only when `replace` says so.
std::string WriteThroughTemporaryFile(const std::string& path, std::string_view bytes, bool replace,
                                      bool& nameTaken) {
    nameTaken = false;
    const auto [folder, name] = SplitPath(path);
    if (name.empty() || name == "." || name == "..") {
        return Failure(path, "the path names a folder, not a file", kIsAFolder);
    }
    std::wstring widePath;
    std::wstring wideFolder;
    if (!Wide(path, widePath) || !Wide(folder, wideFolder)) {
        return Failure(path, "reading the path", "The path is not valid UTF-8 text");
    }

    // A missing folder shows when the new file cannot be made in it.
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return Failure(path, "looking at what is at the path", error);
        }
    } else if (!replace) {
        nameTaken = true;
        return Failure(path, "looking at what is at the path", ERROR_FILE_EXISTS);
    } else {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            return Failure(path, "looking at what is at the path", kIsAFolder);
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            return Failure(path, "the existing file may not be written", ERROR_ACCESS_DENIED);
        }
    }

    std::wstring temporaryPath;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporaryPath = TemporaryPathIn(wideFolder);
        file = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        return Failure(path, "creating a temporary file in \"" + folder + "\"", GetLastError());
    }

    const char* failedStep = Fill(file, bytes);
    DWORD error = GetLastError();
    if (!CloseHandle(file) && failedStep == nullptr) {
        failedStep = "closing the file";
        error = GetLastError();
    }
    const DWORD moveFlags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (failedStep == nullptr && !MoveFileExW(temporaryPath.c_str(), widePath.c_str(), moveFlags)) {
        failedStep = "putting the new file in place of the old one";
        error = GetLastError();
        nameTaken = !replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
    }
    if (failedStep != nullptr) {
        DeleteFileW(temporaryPath.c_str());
        return Failure(path, failedStep, error);
    }
    return {};
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    bool nameTaken = false;
    return WriteThroughTemporaryFile(path, bytes, true, nameTaken);
}

std::string WriteNewFileAtomically(const std::string& path, std::string_view bytes, bool& nameTaken) {
    return WriteThroughTemporaryFile(path, bytes, false, nameTaken);
}
