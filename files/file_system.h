#pragma once

// Plain file-system steps on UTF-8 paths, one implementation per system
// (file_system_posix.cpp, file_system_windows.cpp). They are written on the
// system's own calls rather than on <filesystem> or file streams, which would
// bring the C++ library's locale and stream code into the Windows program
// and nearly treble its size.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The value of the environment variable `name` (plain ASCII), read as a
// path in UTF-8; nothing when it is not set. On Windows it is read in
// UTF-16, since the C library's getenv gives it in the ANSI code page, which
// cannot hold every folder name.
std::optional<std::string> PathFromEnvironment(const char* name);

// The account's home folder as the system's user database has it, for when
// HOME is not set (a program started by a service, a cleared environment);
// nothing when the database has none. Windows has no such fallback here.
std::optional<std::string> HomeFolderOfAccount();

// A folder of this user's own in the system's temporary folder, named
// `name`: on POSIX systems `$TMPDIR` (else /tmp) holds it, shared by every
// user, so the user's id is part of its name (`<name>-<id>`); on Windows the
// user's own temporary folder holds `<name>`. Empty when there is none.
std::string TemporaryFolderOfOurOwn(const std::string& name);

// `folder` and `name` joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Makes `folder` and the folders above it that are missing, each for its
// owner alone (0700 on POSIX systems, as the XDG base directory rules ask);
// folders that are there already are left as they are. Returns an empty
// string when the folder is there afterwards (also when it was before),
// otherwise the system's reason why it is not.
std::string MakeFolders(const std::string& folder);

// Makes `folder` as MakeFolders does, for a place others can write to too
// (the temporary folder): on POSIX systems the folder must then be a real
// folder, not a link, owned by this user and closed to everyone else, or it
// is refused with the reason. On Windows the temporary folder is the user's
// own already.
std::string MakePrivateFolder(const std::string& folder);

struct RegularFile {
    std::string name;       // in UTF-8, without the folder
    std::int64_t modified;  // when last written, in the system's own units: for ordering only
};

// The regular files in `folder`, in no particular order; a symbolic link
// counts as what it names. A folder that is missing or cannot be read has
// none.
std::vector<RegularFile> RegularFilesIn(const std::string& folder);

// Reads the whole file at `path` into `bytes`. Returns false, with `bytes`
// empty, when it cannot be opened or read (missing, a folder, no access).
bool ReadWholeFile(const std::string& path, std::string& bytes);

// What ReadSmallFile found at a path.
enum class FoundFile {
    Nothing,   // nothing is there
    Read,      // a regular file, read whole
    Unusable,  // anything else: a folder, a named pipe, a device, a symbolic
               // link, a file larger than asked for, or one that cannot be read
};

// Reads the program's own small file at `path` into `bytes` (empty unless
// Read) without trusting what is there: a symbolic link is not followed, a
// named pipe or device is not waited on, and no more than `maxBytes` are
// read.
FoundFile ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Removes the file at `path` (not a folder; a symbolic link itself, not
// what it names). Returns an empty string when it is gone afterwards (also
// when there was none), otherwise the system's reason why it is not.
std::string RemoveFile(const std::string& path);

// Renames what is at `from` (the entry itself, not what a link names) to
// `to`, where nothing may be yet. Returns an empty string on success,
// otherwise the system's reason.
std::string MoveAside(const std::string& from, const std::string& to);

// When the file at `path` was last written, in seconds since 1970 (UTC);
// nothing when it cannot be looked at.
std::optional<std::time_t> ModifiedTime(const std::string& path);

