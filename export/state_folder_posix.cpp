// Where the emergency copies go on POSIX systems, and the local time that
// names them.

#include <ctime>
#include <optional>
#include <vector>

#include "export/emergency_copy.h"
#include "files/file_system.h"

std::string EmergencyCopyFolder() {
    const std::optional<std::string> stateHome = PathFromEnvironment("XDG_STATE_HOME");
    const std::optional<std::string> home = PathFromEnvironment("HOME");
    // An unset variable is passed on as null, a set but empty one as an empty string.
    return StateFolderFromXdg(stateHome ? stateHome->c_str() : nullptr, home ? home->c_str() : nullptr);
}

std::vector<KeepingPlace> EmergencyCopyPlaces() {
    std::vector<KeepingPlace> places;
    const std::string stateFolder = EmergencyCopyFolder();
    if (!stateFolder.empty()) places.push_back({stateFolder, false});
    const std::optional<std::string> home = PathFromEnvironment("HOME");
    // With XDG_STATE_HOME set and HOME unset, both that folder and the account's are listed, in
    // that order.
    if (!home || home->empty()) {
        const std::optional<std::string> accountHome = HomeFolderOfAccount();
        // Null leaves out XDG_STATE_HOME, so the account's home alone decides the folder.
        const std::string accountFolder = accountHome ? StateFolderFromXdg(nullptr, accountHome->c_str()) : "";
        // XDG_STATE_HOME may already name this folder, which would then be tried twice.
        if (!accountFolder.empty() && accountFolder != stateFolder) places.push_back({accountFolder, false});
    }
    const std::string temporary = TemporaryFolderOfOurOwn("scrivel");
    // The flag makes MakePlace insist that the folder is the user's alone.
    if (!temporary.empty()) places.push_back({temporary, true});
    return places;
}

std::tm LocalTimeNow() { return LocalTimeOf(std::time(nullptr)); }

std::tm LocalTimeOf(std::time_t when) {
    std::tm local{};
    // Fills our own struct, where localtime would use one shared by all threads.
    localtime_r(&when, &local);
    return local;
}
