#pragma once

// A lock file: a file whose lock one running program holds for as long as it
// lives, so that other programs can tell a live program's files from those of
// a program that died (killed, crashed, a power cut). The system lets the
// lock go with the process however it ends.
//
// POSIX: an flock() lock on the open file. Windows: the file kept open with
// no sharing and deleted when its handle closes, so another program can
// neither open it nor, once the program is gone, find it (or, after a power
// cut, finds it and may open it).

#include <cstdint>
#include <string>

struct LockAttempt;

class FileLock {
public:
    FileLock() = default;
    ~FileLock();  // lets the lock go and removes the lock file
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return handle_ != kNone; }
    const std::string& path() const { return path_; }

    // Removes the lock file and then lets the lock go: whoever takes the
    // lock next finds what it guarded already gone.
    void RemoveAndRelease();

private:
    friend LockAttempt TryLockFile(const std::string& path);
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a descriptor, or a HANDLE
    std::string path_;
};

struct LockAttempt {
    FileLock lock;              // held when the lock was taken
    bool heldElsewhere = false; // another program holds it
    std::string error;          // otherwise what failed, naming the file
};

// Opens the lock file at `path`, making it when missing, and takes its lock
// without waiting. The folder must be there.
LockAttempt TryLockFile(const std::string& path);
