#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with exactly `bytes`, all or nothing: the bytes
// go to a new temporary file in the same folder, which is synced to disk and
// then renamed over `path`. So a failure at any step (missing or read-only
// folder, full disk, `path` naming a folder, a failed rename) removes the
// temporary file and leaves whatever was at `path` byte for byte as it was,
// and a crash midway leaves the old file, never a half-written one.
//
// An existing file keeps its permission bits; a new one gets 0666 less the
// umask. An existing file we may not write is refused, as opening it for
// writing would be. A symbolic link at `path` is replaced by the file itself.
//
// Returns an empty string on success, otherwise a message for the user that
// names `path`, the step that failed and the system's reason.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);
