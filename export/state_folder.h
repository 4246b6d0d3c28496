#pragma once

// What the emergency copies need of the system's file names and clock, one
// implementation per system (state_folder_posix.cpp, state_folder_windows.cpp).

#include <ctime>
#include <filesystem>
#include <string>

// The file system's path for a UTF-8 path.
std::filesystem::path FileSystemPath(const std::string& utf8);
// A file name from the file system, in UTF-8.
std::string Utf8Name(const std::filesystem::path& name);
// `folder` and `name` joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);
