// Where the emergency copies go on Windows, and the local time that names
// them.

#include <ctime>
#include <optional>
#include <vector>

#include "export/emergency_copy.h"
#include "files/file_system.h"

std::string EmergencyCopyFolder() {
    const std::optional<std::string> localAppData = PathFromEnvironment("LOCALAPPDATA");
    // Null stands for an unset variable, as StateFolderFromLocalAppData takes a plain pointer.
    return StateFolderFromLocalAppData(localAppData ? localAppData->c_str() : nullptr);
}

std::vector<KeepingPlace> EmergencyCopyPlaces() {
    std::vector<KeepingPlace> places;
    const std::string stateFolder = EmergencyCopyFolder();
    // Without LOCALAPPDATA the temporary folder is the only place left, and the list is empty when
    // that has no name either.
    if (!stateFolder.empty()) places.push_back({stateFolder, false});
    const std::string temporary = TemporaryFolderOfOurOwn("Scrivel");
    if (!temporary.empty()) places.push_back({temporary, true});
    return places;
}

std::tm LocalTimeNow() { return LocalTimeOf(std::time(nullptr)); }

std::tm LocalTimeOf(std::time_t when) {
    std::tm local{};
    // The result comes first here, the reverse of localtime_r's order.
    localtime_s(&local, &when);
    return local;
}
