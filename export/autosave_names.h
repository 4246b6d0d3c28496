#pragma once

// The names of a running program's recovery copy and of its lock file in the
// state folder: ".autosave-<id>.dxf" and ".autosave-<id>.lock", hidden, so
// that a look into the folder shows the kept copies alone. The id is new for
// every program, so that programs on two machines sharing the folder never
// pick the same one.

#include <string>

// A new id: 16 random hexadecimal digits.
std::string NewAutosaveId();

std::string AutosaveCopyName(const std::string& id);
std::string AutosaveLockName(const std::string& id);

// The id in a recovery copy's or lock file's name; empty for any other name.
std::string AutosaveIdIn(const std::string& fileName);
