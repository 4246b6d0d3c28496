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

std::tm LocalTimeNow() { return LocalTimeOf(std::time(nullptr)); }

std::tm LocalTimeOf(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}
