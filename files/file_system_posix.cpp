// The plain file-system steps on POSIX systems, where paths are bytes and
// UTF-8 passes through as it is.

#include "files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Carries out the path steps directly on system calls and reports failure by value: strerror text,
// an empty optional, an empty list or a FoundFile. Making folders is layered: MakePrivateFolder
// first calls MakeFolders, which calls itself for the parent folder and asks IsFolder when another
// program got there first. The functions keep no state between calls, and a descriptor is closed
// by the function that opened it. errno has to be read straight after the failing call, before
// another call can change it.
bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

// A variable that is set but empty gives an empty string, not nullopt. The value is copied because
// getenv's storage may change with the environment.
std::optional<std::string> PathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolderOfAccount() {
    const passwd* account = getpwuid(getuid());
    // Only an absolute path counts as a home folder; a relative one would shift with the current
    // folder.
    if (!account || !account->pw_dir || account->pw_dir[0] != '/') return std::nullopt;
    return std::string(account->pw_dir);
}

std::string TemporaryFolderOfOurOwn(const std::string& name) {
    const char* temporary = std::getenv("TMPDIR");
    // An unset, empty or relative TMPDIR falls back to /tmp, so user 1000 asking for `x` gets
    // `/tmp/x-1000`.
    const std::string folder = temporary && temporary[0] == '/' ? temporary : "/tmp";
    return JoinPath(folder, name + "-" + std::to_string(getuid()));
}

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::string MakeFolders(const std::string& folder) {
    struct stat status {};
    // stat follows links, so a link to a folder passes as a folder. When stat fails, the steps
    // below try to make the folder and report why that failed.
    if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? "" : std::strerror(ENOTDIR);
    const std::size_t slash = folder.find_last_of('/');
    // The recursion ends at a slash in first place or at a name without one. For `/a/b` with
    // neither there, the call for `/a` makes it without going further up, then `/a/b` is made.
    if (slash != std::string::npos && slash > 0) {
        const std::string failure = MakeFolders(folder.substr(0, slash));
        if (!failure.empty()) return failure;
    }
    // Something else may make the same folder at the same time.
    if (mkdir(folder.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(folder))) return std::strerror(errno);
    return {};
}

std::string MakePrivateFolder(const std::string& folder) {
    const std::string failure = MakeFolders(folder);
    if (!failure.empty()) return failure;
    struct stat status {};
    // lstat looks at the entry itself, whereas MakeFolders accepts a link to a folder.
    if (lstat(folder.c_str(), &status) != 0) return std::strerror(errno);
    if (!S_ISDIR(status.st_mode)) return "it is a symbolic link, not a folder of this user's own";
    if (status.st_uid != geteuid()) return "it belongs to another user";
    // A folder that was already there keeps its old mode, so it is tested here: 0750 & 077 leaves
    // 050 and is refused, 0700 leaves 0.
    if ((status.st_mode & 077) != 0) return "other users may look into it";
    return {};
}

std::vector<RegularFile> RegularFilesIn(const std::string& folder) {
    std::vector<RegularFile> files;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return files;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat status {};
        // The entries `.` and `..` drop out here as folders, as does a file removed since it was
        // listed.
        if (stat(JoinPath(folder, name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        // Nanoseconds keep files written within one second in order; the cast comes first so that
        // the multiplication is done in 64 bits.
        const std::int64_t modified =
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        files.push_back({name, modified});
    }
    closedir(listing);
    return files;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[16384];
    for (;;) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            close(fd);
            // The part read before the error is dropped, so a caller never sees half a file.
            bytes.clear();
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    close(fd);
    return true;
}

std::optional<std::time_t> ModifiedTime(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_mtim.tv_sec;
}

FoundFile ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a named pipe for reading would wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A missing parent folder also gives ENOENT and so Nothing; a link refused by O_NOFOLLOW gives
    // another error and so Unusable.
    if (fd < 0) return errno == ENOENT ? FoundFile::Nothing : FoundFile::Unusable;
    struct stat status {};
    // The open descriptor is examined, not the path, so what is checked is the same file that is
    // read below.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        close(fd);
        return FoundFile::Unusable;
    }
    // The file may grow while it is read: one byte more than allowed tells.
    bytes.resize(maxBytes + 1);
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t count = read(fd, bytes.data() + total, bytes.size() - total);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            // A failed read is given the total maxBytes + 1, so the size check after the loop
            // rejects it too.
            total = bytes.size();
            break;
        }
        total += static_cast<std::size_t>(count);
    }
    close(fd);
    if (total > maxBytes) {
        bytes.clear();
        return FoundFile::Unusable;
    }
    bytes.resize(total);
    return FoundFile::Read;
}

std::string RemoveFile(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return std::strerror(errno);
    return {};
}

std::string MoveAside(const std::string& from, const std::string& to) {
    // rename replaces what is at `to`; the caller's names for what it sets
    // aside are its own, so a look first is enough.
    struct stat status {};
    // lstat also finds a link whose target is missing, so such a name counts as taken.
    if (lstat(to.c_str(), &status) == 0) return std::strerror(EEXIST);
    if (rename(from.c_str(), to.c_str()) != 0) return std::strerror(errno);
    return {};
}
