// Lock files on Windows: the file is held open with no sharing at all, so no
// other program can open it while this one lives, and it is deleted when its
// handle closes (the process's end included). One left behind by a power cut
// opens again and counts as free.

#include "files/file_lock.h"

#include <windows.h>


#include "files/windows_text.h"

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

// The file goes as its handle closes.
void FileLock::RemoveAndRelease() {
    if (handle_ == kNone) return;
    CloseHandle(AsHandle(handle_));
    handle_ = kNone;
}

LockAttempt TryLockFile(const std::string& path) {
    LockAttempt attempt;
    std::wstring widePath;
    if (!Wide(path, widePath)) {
        attempt.error = "cannot open the lock file \"" + path + "\": The path is not valid UTF-8 text";
        return attempt;
    }
    const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
            attempt.heldElsewhere = true;
        } else {
            attempt.error = "cannot open the lock file \"" + path + "\": " + SystemReason(error);
        }
        return attempt;
    }
    attempt.lock.handle_ = reinterpret_cast<std::intptr_t>(file);
    attempt.lock.path_ = path;
    return attempt;
}
