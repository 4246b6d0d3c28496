// What lock files do alike on every system: the lock moves with its
// object and goes with it.

#include "files/file_lock.h"

#include <utility>

FileLock::~FileLock() { RemoveAndRelease(); }

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)), path_(std::move(other.path_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        RemoveAndRelease();
        handle_ = std::exchange(other.handle_, kNone);
        path_ = std::move(other.path_);
    }
    return *this;
}
