// Where the emergency copies go on POSIX systems, and the local time that
// names them.

#include <cstdlib>
#include <ctime>

#include "export/emergency_copy.h"

std::string EmergencyCopyFolder() {
    return StateFolderFromXdg(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
