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

std::tm LocalTimeNow() { return LocalTimeOf(std::time(nullptr)); }

std::tm LocalTimeOf(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}
