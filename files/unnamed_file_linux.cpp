// Unnamed files on Linux: O_TMPFILE, named through the descriptor's link in
// /proc/self/fd.

#include "files/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int OpenUnnamedFile(const std::string& folder) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // File systems without unnamed files refuse with EOPNOTSUPP; kernels that
    // predate them take the O_DIRECTORY within O_TMPFILE and answer EISDIR
    // for a folder opened for writing, or EINVAL.
    if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
    return fd;
}

bool NameUnnamedFile(int fd, const std::string& path) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, link, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc (a bare chroot or container) the link is missing; a file
    // system that keeps no hard links refuses with EPERM. The caller then
    // saves through a named file, which also reports a folder that is gone.
    if (errno == ENOENT || errno == EPERM) errno = EOPNOTSUPP;
    return false;
}
