#pragma once

#include <string>

// Files that have no name in any folder until they are complete. A save that
// writes into one and names it only at the end leaves nothing behind when it
// is killed midway: the system frees an unnamed file when its last descriptor
// closes, also when the process dies.

// Opens a new, empty, unnamed file for writing on the file system of `folder`,
// with permissions 0666 less the umask. Returns its descriptor, or -1 with
// errno set; errno is EOPNOTSUPP where the system or that file system has no
// unnamed files.
int OpenUnnamedFile(const std::string& folder);

// Gives the unnamed file open as `fd` the name `path`, in the folder it was
// opened in. Nothing may exist at `path` yet (EEXIST otherwise). Returns false
// with errno set; errno is EOPNOTSUPP where the system offers no way to name
// it here.
bool NameUnnamedFile(int fd, const std::string& path);
