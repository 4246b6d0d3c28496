#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with exactly `bytes`, all or nothing: the bytes
// go to a new file in the same folder, which is synced to disk and then
// renamed over `path`. So a failure at any step (missing or read-only folder,
// full disk, a failed rename) removes the new file and leaves whatever was at
// `path` byte for byte as it was, and a crash midway leaves the old file,
// never a half-written one. Where the system allows it, the new file has no
// name until it is complete, so a save killed midway leaves nothing behind
// either; elsewhere a hidden temporary file may remain.
//
// Only a regular file is replaced: a folder, named pipe, socket or device at
// `path` (or named by a symbolic link there) is refused and left alone. A
// symbolic link to a regular file is replaced by the new file itself.
//
// An existing file keeps its permission bits; a new one gets 0666 less the
// umask. An existing file we may not write is refused, as opening it for
// writing would be.
//
// Returns an empty string on success, otherwise a message for the user that
// names `path`, the step that failed and the reason.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes `bytes` as a new file at `path` the same all-or-nothing way, but
// never over anything: when something exists at `path` (also something that
// appears there while the file is written), nothing is written, `nameTaken`
// is set and the message says so. Used where every file must keep its own
// name, as copies named by time do. The new file may be read and written by
// its owner alone (0600 on POSIX systems), whatever the umask: it holds a
// person's work where others on the machine may look.
std::string WriteNewFileAtomically(const std::string& path, std::string_view bytes, bool& nameTaken);
