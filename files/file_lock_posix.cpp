// Lock files on POSIX systems: flock() on the open file. The lock belongs to
// the open file, not to the process's other descriptors of it, and goes with
// the last descriptor (the process's end included); the descriptor is not
// passed on to programs started from this one.

#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

void FileLock::RemoveAndRelease() {
    if (handle_ == kNone) return;
    unlink(path_.c_str());
    close(static_cast<int>(handle_));
    handle_ = kNone;
}

LockAttempt TryLockFile(const std::string& path) {
    LockAttempt attempt;
    // Not through a link, and never blocking on something that is no file.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        attempt.error = "cannot open the lock file \"" + path + "\": " + std::strerror(errno);
        return attempt;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            attempt.heldElsewhere = true;
        } else {
            attempt.error = "cannot lock \"" + path + "\": " + std::strerror(error);
        }
        return attempt;
    }
    attempt.lock.handle_ = fd;
    attempt.lock.path_ = path;
    return attempt;
}
