#pragma once

// Permission bits on POSIX systems, for the tests of what must be private.

#include <sys/stat.h>

#include <string>

// The permission bits of what is at `path` (a link itself, not what it names).
inline mode_t ModeOf(const std::string& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// No umask while the object lives: what is made private must be so by
// itself, not by the mask.
class WithoutUmask {
public:
    WithoutUmask() : saved_(umask(0)) {}
    ~WithoutUmask() { umask(saved_); }
    WithoutUmask(const WithoutUmask&) = delete;
    WithoutUmask& operator=(const WithoutUmask&) = delete;

private:
    mode_t saved_;
};
