/*
 * Saves bytes by filling a temporary file beside the target and renaming it over the target,
 * because rename swaps a name in one step only within one file system. Checks that leave nothing
 * to clean up come first; then the temporary file is created, given its permissions, written,
 * synced and closed, in that order, before the rename. System calls report through errno, which
 * must be read before another call overwrites it.
 */
#include "export/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kTemporaryNameAttempts = 100;

std::string Failure(const std::string& path, const std::string& step, int error) {
    return "Could not save \"" + path + "\": " + std::strerror(error) + " (" + step +
           "). Any file already there is unchanged.";
}

// The folder part of `path` ("." for a bare name) and the name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    // "/a.dxf" gives "/" and "a.dxf"; the general case would give an empty folder, which
    // SyncFolder could not open.
    if (slash == 0) return {"/", path.substr(1)};
    // "a/b/" gives "a/b" and an empty name, which the caller refuses.
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// A name that nothing else in the folder is likely to use; O_EXCL makes sure.
std::string TemporaryPathIn(const std::string& folder) {
    static unsigned counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char name[64];
    std::snprintf(name, sizeof name, "/.scrivel-save-%ld-%u-%llx.tmp", static_cast<long>(getpid()),
                  ++counter, static_cast<unsigned long long>(ticks) & 0xffffffULL);
    return folder + name;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: of 10 with 4 taken, the last 6 go round again.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a power loss. The new file is complete and
// in place by now whatever this reports, so a failure here is no failed save.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const auto [folder, name] = SplitPath(path);
    if (name.empty() || name == "." || name == "..") {
        return Failure(path, "the path names a folder, not a file", EISDIR);
    }

    struct stat existing {};
    const bool targetExists = stat(path.c_str(), &existing) == 0;
    // Only ENOENT means a new file; after any other error the old file's permissions are unknown.
    if (!targetExists && errno != ENOENT) return Failure(path, "looking at the existing file", errno);
    // Rename needs write access to the folder alone, so it would replace a read-only file without
    // this check.
    if (targetExists && !S_ISDIR(existing.st_mode) &&
        faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return Failure(path, "the existing file may not be written", errno);
    }

    std::string temporaryPath;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporaryPath = TemporaryPathIn(folder);
        fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; a missing or read-only folder fails the
        // same way each time.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Failure(path, "creating a temporary file in \"" + folder + "\"", errno);

    // From here on every failure removes the temporary file again.
    auto abandon = [&](const std::string& step) {
        const int error = errno;
        if (fd >= 0) close(fd);
        unlink(temporaryPath.c_str());
        return Failure(path, step, error);
    };

    // The umask may have trimmed the mode given to open(); fchmod sets the old bits regardless.
    if (targetExists && fchmod(fd, existing.st_mode & 07777) != 0) {
        return abandon("giving the new file the permissions of the old one");
    }
    if (!WriteAll(fd, bytes)) return abandon("writing the file");
    // Before the rename, or a power loss could leave the final name on incomplete contents.
    if (fsync(fd) != 0) return abandon("syncing the file to disk");
    const int closed = close(fd);
    // Cleared even when close() failed, so that abandon does not close a descriptor number that
    // may be in use again.
    fd = -1;
    if (closed != 0) return abandon("closing the file");
    if (rename(temporaryPath.c_str(), path.c_str()) != 0) {
        return abandon("putting the new file in place of the old one");
    }
    SyncFolder(folder);
    return {};
}
