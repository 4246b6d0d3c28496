/*
 * Puts the running process under limits that make file operations fail in chosen ways: permission
 * refused, file too large, disk full, no unnamed files, no /proc. The three classes set their
 * limit in the constructor and lift it in the destructor, though the mount namespace that
 * SmallDisk enters stays. RefuseUnnamedFiles and HideProc have no way back and last as long as the
 * process. Nothing is thrown: a failure is kept in failure_ or returned as text, and an empty text
 * means success.
 */
#include "tests/export/restrictions.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

namespace {

// Must be called straight after the call that failed, before another can change errno.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Version 3 of this interface holds the capability sets in two halves of 32 bits, hence the array
// of two. The 0 in the header means the calling thread.
bool GetCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

// A mount namespace of this process's own, so that mounts made afterwards do
// not spread back to the rest of the system.
std::string EnterOwnMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) return Reason("unshare(CLONE_NEWNS)");
    // The new namespace starts with the sharing of the old one, so unshare alone is not enough.
    // MS_REC carries the change to each mount below / as well.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Reason("making / private");
    return "";
}

}  // namespace

WithoutOverrides::WithoutOverrides(bool ownership) {
    // Permission bits already bind a user other than root, so there is nothing to drop, and this
    // is no failure.
    if (geteuid() != 0) return;
    __user_cap_data_struct data[2]{};
    if (!GetCapabilities(data)) {
        failure_ = Reason("capget");
        return;
    }
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if (ownership) drop |= 1u << CAP_FOWNER;
    // Only the effective set is cut. The capabilities stay permitted, which is what lets the
    // destructor raise them again. All three have numbers below 32, so the second half needs no
    // change.
    data[0].effective &= ~drop;
    if (!SetCapabilities(data)) {
        failure_ = Reason("capset");
        return;
    }
    dropped_ = true;
}

WithoutOverrides::~WithoutOverrides() {
    if (!dropped_) return;
    __user_cap_data_struct data[2]{};
    if (!GetCapabilities(data)) return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    SetCapabilities(data);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        failure_ = Reason("getrlimit");
        return;
    }
    savedSoft_ = limit.rlim_cur;
    // By default SIGXFSZ ends the process, so it is ignored before the limit falls. A write at the
    // limit then fails with EFBIG. With a limit of 100, writing 20 bytes at offset 90 stores 10,
    // and the next write fails.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves: lowering the hard one could not be undone without privilege.
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        failure_ = Reason("setrlimit");
        std::signal(SIGXFSZ, savedHandler_);
        return;
    }
    set_ = true;
}

FileSizeLimit::~FileSizeLimit() {
    if (!set_) return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = savedSoft_;
    // The limit is lifted before the handler returns, so no write in between can meet the low
    // limit with the signal active.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

SmallDisk::SmallDisk(const std::string& mountPoint, unsigned long bytes) : mountPoint_(mountPoint) {
    failure_ = EnterOwnMountNamespace();
    if (!failure_.empty()) return;
    // tmpfs rounds the size up to whole pages: with pages of 4096 bytes, 5000 gives 8192.
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("scrivel-test", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        failure_ = Reason("mounting a tmpfs");
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the mount away even while a file on it is open, where a plain unmount would
    // fail as busy.
    if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
}

// The processor whose system calls the filter below knows.
#if defined(__x86_64__)
constexpr unsigned kFilteredArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kFilteredArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kFilteredArchitecture = 0;
#endif

std::string RefuseUnnamedFiles() {
    if (kFilteredArchitecture == 0) return "no system call filter written for this processor";
    // O_TMPFILE includes O_DIRECTORY; its own bit tells it from a plain open
    // of a folder. The C library opens every file through openat. The flags
    // are its third argument; the filter sees the low half of it, which holds
    // them on these little-endian processors.
    constexpr unsigned kUnnamedFileBit = O_TMPFILE & ~O_DIRECTORY;
    // Jump numbers count the instructions to skip, so adding one means counting again. The
    // architecture is checked first because call numbers differ between processors. A call other
    // than openat skips 3, to the final allow. For openat, the flag bit leads to EOPNOTSUPP, and
    // without it 1 is skipped, to the same allow.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFilteredArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamedFileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // Without this the kernel refuses a filter from an unprivileged process, so it comes first.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return Reason("prctl(PR_SET_NO_NEW_PRIVS)");
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) return Reason("prctl(PR_SET_SECCOMP)");
    return "";
}

std::string HideProc() {
    const std::string failure = EnterOwnMountNamespace();
    if (!failure.empty()) return failure;
    // The empty file system hides everything under /proc, so paths such as /proc/self/fd are no
    // longer found.
    if (mount("scrivel-test", "/proc", "tmpfs", 0, "size=4096") != 0) return Reason("covering /proc");
    return "";
}
