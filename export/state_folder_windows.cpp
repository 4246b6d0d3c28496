// Where the emergency copies go on Windows, and the local time that names
// them.

#include <ctime>
#include <optional>

#include "export/emergency_copy.h"
#include "files/file_system.h"

std::string EmergencyCopyFolder() {
    const std::optional<std::string> localAppData = PathFromEnvironment("LOCALAPPDATA");
    return StateFolderFromLocalAppData(localAppData ? localAppData->c_str() : nullptr);
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}
