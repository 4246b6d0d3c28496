#include "tests/export/restrictions.h"

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool GetCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

WithoutOverrides::WithoutOverrides(bool ownership) {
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
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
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
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

SmallDisk::SmallDisk(const std::string& mountPoint, unsigned long bytes) : mountPoint_(mountPoint) {
    if (unshare(CLONE_NEWNS) != 0) {
        failure_ = Reason("unshare(CLONE_NEWNS)");
        return;
    }
    // Keep our mounts from spreading back to the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        failure_ = Reason("making / private");
        return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("scrivel-test", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        failure_ = Reason("mounting a tmpfs");
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
}
