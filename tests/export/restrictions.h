#pragma once

#include <string>

// Ways to make saving fail for real, each undone when the object goes away.
// Root ignores permission bits, so the tests take its powers away for a while
// instead of relying on a read-only folder alone.

// Removes capabilities from the effective set, so that root meets permission
// bits and sticky folders like any other user. Does nothing for other users,
// who meet them anyway. `failure` is empty when the drop worked.
class WithoutOverrides {
public:
    // The overrides of permission bits (DAC) and, with `ownership`, also of
    // file ownership (FOWNER: sticky folders, chmod of others' files).
    explicit WithoutOverrides(bool ownership = false);
    ~WithoutOverrides();
    WithoutOverrides(const WithoutOverrides&) = delete;
    WithoutOverrides& operator=(const WithoutOverrides&) = delete;

    const std::string& failure() const { return failure_; }

private:
    bool dropped_ = false;
    unsigned saved_[2] = {0, 0};
    std::string failure_;
};

// Caps the size of any file this process writes (RLIMIT_FSIZE), so that a
// write past `bytes` fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    const std::string& failure() const { return failure_; }

private:
    unsigned long savedSoft_ = 0;
    void (*savedHandler_)(int) = nullptr;
    bool set_ = false;
    std::string failure_;
};

// A tmpfs of `bytes` mounted on the folder `mountPoint`, in a mount namespace
// of this process's own so that nothing outside sees it. Needs CAP_SYS_ADMIN.
class SmallDisk {
public:
    SmallDisk(const std::string& mountPoint, unsigned long bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string& failure() const { return failure_; }

private:
    std::string mountPoint_;
    bool mounted_ = false;
    std::string failure_;
};

// For a child process only, as neither can be undone there. Each returns why
// it could not be done, or an empty string.

// Makes every open with O_TMPFILE fail with EOPNOTSUPP, as on a file system
// without unnamed files, by a system call filter (seccomp).
std::string RefuseUnnamedFiles();

// Covers /proc with an empty file system in a mount namespace of the
// process's own, as in a bare chroot or container without /proc. Needs
// CAP_SYS_ADMIN.
std::string HideProc();
