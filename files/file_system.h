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

// `folder` and `name` joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Makes `folder` and the folders above it that are missing. Returns an empty
// string when the folder is there afterwards (also when it was before),
// otherwise the system's reason why it is not.
std::string MakeFolders(const std::string& folder);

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

// When the file at `path` was last written, in seconds since 1970 (UTC);
// nothing when it cannot be looked at.
std::optional<std::time_t> ModifiedTime(const std::string& path);

// Removes the file at `path` (not a folder). Returns an empty string when
// it is gone afterwards (also when there was none), otherwise the system's
// reason why it is not.
std::string RemoveFile(const std::string& path);
