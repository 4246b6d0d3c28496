#include "export/emergency_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "export/dxf_writer.h"
#include "files/atomic_file.h"
#include "files/file_system.h"

namespace {

// Different times make different names; a hundred copies within one second
// are more than any session makes.
constexpr int kNameCandidates = 100;

// Remembers the names of the copies already told about, one a line. Hidden,
// so that a look into the folder shows the copies alone.
constexpr const char* kToldListName = ".told-about";

constexpr std::string_view kPrefix = "unsaved-";
constexpr std::string_view kExtension = ".dxf";

bool IsEmergencyCopyName(const std::string& name) {
    return name.size() > kPrefix.size() + kExtension.size() && name.starts_with(kPrefix) &&
           name.ends_with(kExtension);
}

}  // namespace

std::string StateFolderFromXdg(const char* xdgStateHome, const char* home) {
    if (xdgStateHome && xdgStateHome[0] == '/') return std::string(xdgStateHome) + "/scrivel";
    if (home && home[0] != '\0') return std::string(home) + "/.local/state/scrivel";
    return {};
}

std::string StateFolderFromLocalAppData(const char* localAppData) {
    if (!localAppData || localAppData[0] == '\0') return {};
    return std::string(localAppData) + "\\Scrivel";
}

std::string EmergencyCopyName(const std::tm& when, int candidate) {
    char name[80];
    std::snprintf(name, sizeof name, "unsaved-%04d-%02d-%02d-%02d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string result = name;
    if (candidate > 1) result += "-" + std::to_string(candidate);
    return result + std::string(kExtension);
}

EmergencyCopyResult KeepEmergencyCopy(const DrawingStore& store, const std::string& folder, const std::tm& when) {
    std::string text;
    try {
        text = DxfTextOf(store);
    } catch (const std::bad_alloc&) {
        return {false, {}, "not enough memory to put the file together for \"" + folder + "\""};
    }
    return KeepTextAsEmergencyCopy(text, folder, when);
}

EmergencyCopyResult KeepTextAsEmergencyCopy(std::string_view text, const std::string& folder, const std::tm& when) {
    if (folder.empty()) {
        return {false, {}, "no folder to keep it in: neither XDG_STATE_HOME nor HOME (LOCALAPPDATA on Windows) is set"};
    }
    const std::string folderFailure = MakeFolders(folder);
    if (!folderFailure.empty()) {
        return {false, {}, "could not make the folder \"" + folder + "\": " + folderFailure};
    }
    std::string failure;
    for (int candidate = 1; candidate <= kNameCandidates; ++candidate) {
        const std::string path = JoinPath(folder, EmergencyCopyName(when, candidate));
        bool nameTaken = false;
        failure = WriteNewFileAtomically(path, text, nameTaken);
        if (failure.empty()) return {true, path, {}};
        if (!nameTaken) break;
    }
    return {false, {}, failure};
}

UntoldCopies TakeUntoldEmergencyCopies(const std::string& folder) {
    UntoldCopies untold;
    if (folder.empty()) return untold;
    std::vector<RegularFile> copies;
    for (RegularFile& file : RegularFilesIn(folder)) {
        if (IsEmergencyCopyName(file.name)) copies.push_back(std::move(file));
    }
    if (copies.empty()) return untold;

    const std::string listPath = JoinPath(folder, kToldListName);
    std::set<std::string> told;
    std::string listed;
    if (ReadWholeFile(listPath, listed)) {
        for (std::size_t start = 0; start < listed.size();) {
            const std::size_t end = std::min(listed.find('\n', start), listed.size());
            told.insert(listed.substr(start, end - start));
            start = end + 1;
        }
    }
    std::sort(copies.begin(), copies.end(),
              [](const RegularFile& a, const RegularFile& b) { return a.name < b.name; });
    std::int64_t newestTime = 0;
    for (const RegularFile& copy : copies) {
        if (told.count(copy.name)) continue;
        ++untold.count;
        if (untold.newest.empty() || copy.modified >= newestTime) {
            newestTime = copy.modified;
            untold.newest = JoinPath(folder, copy.name);
        }
    }
    if (untold.count == 0) return untold;

    // Only the copies that are still there are remembered: the list never
    // grows past what the folder holds.
    std::string list;
    for (const RegularFile& copy : copies) list += copy.name + "\n";
    const std::string failure = WriteFileAtomically(listPath, list);
    if (!failure.empty()) std::fprintf(stderr, "Scrivel: cannot remember which kept drawings were told about: %s\n",
                                       failure.c_str());
    return untold;
}
