// Where the emergency copies go on POSIX systems, and the local time that
// names them.

#include <ctime>
#include <optional>

#include "export/emergency_copy.h"
#include "files/file_system.h"

std::string EmergencyCopyFolder() {
    const std::optional<std::string> stateHome = PathFromEnvironment("XDG_STATE_HOME");
    const std::optional<std::string> home = PathFromEnvironment("HOME");
    return StateFolderFromXdg(stateHome ? stateHome->c_str() : nullptr, home ? home->c_str() : nullptr);
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
