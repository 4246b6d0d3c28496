// The state folder, file names and local time on POSIX systems.

#include <cstdlib>

#include "export/emergency_copy.h"
#include "export/state_folder.h"

std::string EmergencyCopyFolder() {
    return StateFolderFromXdg(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::filesystem::path FileSystemPath(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string Utf8Name(const std::filesystem::path& name) { return name.string(); }

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }
