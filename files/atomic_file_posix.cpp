// WriteFileAtomically on POSIX systems: the new file is written beside the
// target, synced, and renamed over it. Where the system has unnamed files
// (see unnamed_file.h) the new file gets a name only once it is complete, so a
// save killed midway leaves nothing behind; elsewhere it is written under a
// hidden temporary name from the start.

#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "files/unnamed_file.h"

namespace {

constexpr int kTemporaryNameAttempts = 100;

std::string Failure(const std::string& path, const std::string& step, const std::string& reason) {
    return "Could not save \"" + path + "\": " + reason + " (" + step +
           "). Any file already there is unchanged.";
}

std::string Failure(const std::string& path, const std::string& step, int error) {
    return Failure(path, step, std::strerror(error));
}

// The folder part of `path` ("." for a bare name) and the name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    if (slash == 0) return {"/", path.substr(1)};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Why what is at the path may not be replaced by a regular file, or nullptr
// when it may. Renaming over a named pipe, socket or device would silently
// cut off whatever uses it there, and over a folder is impossible.
const char* NotAFileReason(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return "Is a named pipe (FIFO), not a regular file";
    if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
    if (S_ISCHR(mode)) return "Is a character device, not a regular file";
    if (S_ISBLK(mode)) return "Is a block device, not a regular file";
    return "Is not a regular file";
}

// Where the new file goes and what it replaces.
struct Target {
    std::string path;
    std::string folder;
    bool exists;
    mode_t permissions;  // the existing file's, kept by the new one; for a new file, when not 0, its own
};

// A new file kept for one person only: copies of their work, which others on
// the machine must not read.
constexpr mode_t kPrivateFile = 0600;

// A name that nothing else in the folder is likely to use; O_EXCL (or the
// link's refusal to replace) makes sure.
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
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Gives the new file open as `fd` the old file's permissions, writes `bytes`
// and syncs them to disk. Returns the step that failed, with errno set, or
// nullptr.
const char* Fill(int fd, const Target& target, std::string_view bytes) {
    if (target.exists && fchmod(fd, target.permissions) != 0) {
        return "giving the new file the permissions of the old one";
    }
    if (!target.exists && target.permissions != 0 && fchmod(fd, target.permissions) != 0) {
        return "making the new file private";
    }
    if (!WriteAll(fd, bytes)) return "writing the file";
    if (fsync(fd) != 0) return "syncing the file to disk";
    return nullptr;
}

// Closes the complete new file and puts it in place of the target.
const char* CloseAndPutInPlace(int fd, const std::string& temporaryPath, const Target& target) {
    if (close(fd) != 0) return "closing the file";
    if (rename(temporaryPath.c_str(), target.path.c_str()) != 0) {
        return "putting the new file in place of the old one";
    }
    return nullptr;
}

// Makes the new name survive a power loss. The new file is complete and in
// place by now whatever this reports, so a failure here is no failed save.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Creates a new file under a hidden temporary name in `folder`; returns its
// descriptor and name, or -1 with errno set.
int CreateTemporaryFile(const std::string& folder, std::string& temporaryPath) {
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporaryPath = TemporaryPathIn(folder);
        fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

// The new file under a hidden temporary name from the start, removed again on
// any failure. A save killed midway leaves that file behind.
std::string SaveThroughNamedFile(const Target& target, std::string_view bytes) {
    std::string temporaryPath;
    const int fd = CreateTemporaryFile(target.folder, temporaryPath);
    if (fd < 0) {
        return Failure(target.path, "creating a temporary file in \"" + target.folder + "\"", errno);
    }

    const char* failedStep = Fill(fd, target, bytes);
    if (failedStep == nullptr) {
        failedStep = CloseAndPutInPlace(fd, temporaryPath, target);
    } else {
        const int error = errno;
        close(fd);
        errno = error;
    }
    if (failedStep != nullptr) {
        const int error = errno;
        unlink(temporaryPath.c_str());
        return Failure(target.path, failedStep, error);
    }
    SyncFolder(target.folder);
    return {};
}

// Closes a file just named as the target and makes its name last; a file
// that cannot be closed may not hold what was written, so it goes again.
std::string CloseNewlyNamedFile(int fd, const Target& target) {
    if (close(fd) != 0) {
        const int error = errno;
        unlink(target.path.c_str());
        return Failure(target.path, "closing the file", error);
    }
    SyncFolder(target.folder);
    return {};
}

// The new file without a name while it is written. Once complete it is named
// straight as the target when there is none, which is atomic by itself, or
// under a temporary name that is then renamed over the old file. Returns
// nothing where unnamed files cannot be made or named here: the caller then
// saves through a named file.
std::optional<std::string> SaveThroughUnnamedFile(const Target& target, std::string_view bytes) {
    const int fd = OpenUnnamedFile(target.folder);
    if (fd < 0) {
        if (errno == EOPNOTSUPP) return std::nullopt;
        return Failure(target.path, "creating a file in \"" + target.folder + "\"", errno);
    }
    auto abandon = [&](const char* step) {
        const int error = errno;
        close(fd);
        return Failure(target.path, step, error);
    };

    if (const char* failedStep = Fill(fd, target, bytes)) return abandon(failedStep);

    if (!target.exists) {
        if (NameUnnamedFile(fd, target.path)) return CloseNewlyNamedFile(fd, target);
        if (errno == EOPNOTSUPP) {
            close(fd);
            return std::nullopt;
        }
        // EEXIST: something appeared at the path meanwhile; it is replaced
        // as an old file is, below.
        if (errno != EEXIST) return abandon("naming the new file");
    }

    std::string temporaryPath;
    bool named = false;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !named; ++attempt) {
        temporaryPath = TemporaryPathIn(target.folder);
        named = NameUnnamedFile(fd, temporaryPath);
        if (!named && errno != EEXIST) break;
    }
    if (!named) {
        if (errno == EOPNOTSUPP) {
            close(fd);
            return std::nullopt;
        }
        return abandon("naming the new file");
    }
    if (const char* failedStep = CloseAndPutInPlace(fd, temporaryPath, target)) {
        const int error = errno;
        unlink(temporaryPath.c_str());
        return Failure(target.path, failedStep, error);
    }
    SyncFolder(target.folder);
    return std::string();
}

// A new file named `target.path` once complete, never over an existing one:
// named straight from an unnamed file where the system has them, else written
// under a temporary name and linked to the path, which refuses an existing
// name as renaming would not.
std::string SaveAsNewFile(const Target& target, std::string_view bytes, bool& nameTaken) {
    nameTaken = false;
    const int unnamed = OpenUnnamedFile(target.folder);
    if (unnamed >= 0) {
        if (const char* failedStep = Fill(unnamed, target, bytes)) {
            const int error = errno;
            close(unnamed);
            return Failure(target.path, failedStep, error);
        }
        if (NameUnnamedFile(unnamed, target.path)) return CloseNewlyNamedFile(unnamed, target);
        const int error = errno;
        close(unnamed);
        if (error != EOPNOTSUPP) {
            nameTaken = error == EEXIST;
            return Failure(target.path, "naming the new file", error);
        }
    } else if (errno != EOPNOTSUPP) {
        return Failure(target.path, "creating a file in \"" + target.folder + "\"", errno);
    }

    std::string temporaryPath;
    const int fd = CreateTemporaryFile(target.folder, temporaryPath);
    if (fd < 0) {
        return Failure(target.path, "creating a temporary file in \"" + target.folder + "\"", errno);
    }
    const char* failedStep = Fill(fd, target, bytes);
    int error = errno;
    if (close(fd) != 0 && failedStep == nullptr) {
        failedStep = "closing the file";
        error = errno;
    }
    if (failedStep == nullptr && link(temporaryPath.c_str(), target.path.c_str()) != 0) {
        failedStep = "naming the new file";
        error = errno;
        nameTaken = error == EEXIST;
    }
    unlink(temporaryPath.c_str());
    if (failedStep != nullptr) return Failure(target.path, failedStep, error);
    SyncFolder(target.folder);
    return {};
}

}  // namespace

std::string WriteNewFileAtomically(const std::string& path, std::string_view bytes, bool& nameTaken) {
    const auto [folder, name] = SplitPath(path);
    nameTaken = false;
    if (name.empty() || name == "." || name == "..") {
        return Failure(path, "the path names a folder, not a file", EISDIR);
    }
    return SaveAsNewFile(Target{path, folder, false, kPrivateFile}, bytes, nameTaken);
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const auto [folder, name] = SplitPath(path);
    if (name.empty() || name == "." || name == "..") {
        return Failure(path, "the path names a folder, not a file", EISDIR);
    }

    // stat follows a symbolic link: a link to a regular file is replaced by
    // the new file, a link to anything else is refused like what it names.
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return Failure(path, "looking at what is at the path", errno);
    if (exists) {
        if (const char* reason = NotAFileReason(existing.st_mode)) {
            return Failure(path, "looking at what is at the path", reason);
        }
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            return Failure(path, "the existing file may not be written", errno);
        }
    }

    const Target target{path, folder, exists, static_cast<mode_t>(existing.st_mode & 07777)};
    if (std::optional<std::string> result = SaveThroughUnnamedFile(target, bytes)) return *result;
    return SaveThroughNamedFile(target, bytes);
}
