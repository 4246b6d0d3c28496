/*
 * Keeps a drawing's DXF text in a new file named by the time, in a folder the caller gives or in
 * the first of several that takes it. When none does, a small text file saying why can be left
 * instead. Later calls on the same folder find both kinds by the prefix and extension of their
 * names: the records are read and deleted, while the copies stay and count as untold until a
 * hidden list beside them holds their names. Nothing is remembered in memory between calls; the
 * folder's contents are the whole state.
 */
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

// Its bound: far more than the names of every copy a folder will hold.
constexpr std::size_t kToldListMaxBytes = 1 << 20;

// These two both build the names and recognise them again, so after a change here copies already
// in a folder are no longer found.
constexpr std::string_view kPrefix = "unsaved-";
constexpr std::string_view kExtension = ".dxf";

// A drawing that could not be kept leaves a record of why under this name.
constexpr std::string_view kUnkeptPrefix = "unkept-";
constexpr std::string_view kUnkeptExtension = ".txt";
constexpr std::size_t kUnkeptRecordMaxBytes = 64 * 1024;

// The strict length test wants at least one character between prefix and extension: "unsaved-.dxf"
// is exactly 8 + 4 long and is refused.
bool IsNamed(const std::string& name, std::string_view prefix, std::string_view extension) {
    return name.size() > prefix.size() + extension.size() && name.starts_with(prefix) && name.ends_with(extension);
}

bool IsEmergencyCopyName(const std::string& name) { return IsNamed(name, kPrefix, kExtension); }

// prefix-YYYY-MM-DD-HH-MM-SS.extension, with "-2", "-3", ... before the
// extension for the later candidates.
std::string TimedName(std::string_view prefix, const std::tm& when, int candidate, std::string_view extension) {
    // The time and the candidate are formatted in one buffer: GCC 12 at -O3
    // takes `"-" + std::to_string(...)` for an overlapping copy (-Wrestrict).
    char suffix[16] = "";
    // The first candidate has no suffix, the second ends in "-2". The longest int still fits in
    // the buffer.
    if (candidate > 1) std::snprintf(suffix, sizeof suffix, "-%d", candidate);
    char time[96];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give "2024-01". The zero padding
    // makes names from different seconds sort in order of time.
    std::snprintf(time, sizeof time, "%04d-%02d-%02d-%02d-%02d-%02d%s", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec, suffix);
    std::string result(prefix);
    result += time;
    result += extension;
    return result;
}

}  // namespace

// An empty result means success, as with the file helpers it calls. It does not check for an empty
// folder name; callers do that first.
std::string MakePlace(const KeepingPlace& place) {
    const std::string failure = place.temporary ? MakePrivateFolder(place.folder) : MakeFolders(place.folder);
    if (failure.empty()) return {};
    return "could not make the folder \"" + place.folder + "\": " + failure;
}

namespace {

// Writes `bytes` as a new file in `folder` named by `when`, under the first
// candidate name that is free.
EmergencyCopyResult WriteTimedFile(const std::string& folder, std::string_view prefix, const std::tm& when,
                                   std::string_view extension, std::string_view bytes) {
    std::string failure;
    for (int candidate = 1; candidate <= kNameCandidates; ++candidate) {
        const std::string path = JoinPath(folder, TimedName(prefix, when, candidate, extension));
        bool nameTaken = false;
        failure = WriteNewFileAtomically(path, bytes, nameTaken);
        if (failure.empty()) return {true, path, {}};
        // Only a taken name is worth another try, since other failures would most likely meet the
        // next name too. If all candidates are taken, the last failure is the one reported.
        if (!nameTaken) break;
    }
    return {false, {}, failure};
}

}  // namespace

// A relative XDG_STATE_HOME counts as unset, so "state" with a HOME of "/home/u" gives
// "/home/u/.local/state/scrivel". With neither usable the result is empty, which
// KeepTextAsEmergencyCopy refuses with a message.
std::string StateFolderFromXdg(const char* xdgStateHome, const char* home) {
    if (xdgStateHome && xdgStateHome[0] == '/') return std::string(xdgStateHome) + "/scrivel";
    if (home && home[0] != '\0') return std::string(home) + "/.local/state/scrivel";
    return {};
}

// Null and empty are caught first; otherwise an empty value would give "\Scrivel", a folder at the
// root of the current drive.
std::string StateFolderFromLocalAppData(const char* localAppData) {
    if (!localAppData || localAppData[0] == '\0') return {};
    return std::string(localAppData) + "\\Scrivel";
}

std::string EmergencyCopyName(const std::tm& when, int candidate) {
    return TimedName(kPrefix, when, candidate, kExtension);
}

EmergencyCopyResult KeepEmergencyCopy(const DrawingStore& store, const std::string& folder, const std::tm& when) {
    return KeepEmergencyCopy(store, KeepingPlace{folder, false}, when);
}

EmergencyCopyResult KeepEmergencyCopy(const DrawingStore& store, const KeepingPlace& place, const std::tm& when) {
    std::string text;
    // The whole file is built in memory before the disk is touched, so running out here leaves
    // nothing behind and the caller gets an ordinary failure.
    try {
        text = DxfTextOf(store);
    } catch (const std::bad_alloc&) {
        return {false, {}, "not enough memory to put the file together for \"" + place.folder + "\""};
    }
    return KeepTextAsEmergencyCopy(text, place, when);
}

EmergencyCopyResult KeepTextAsEmergencyCopy(std::string_view text, const std::string& folder, const std::tm& when) {
    return KeepTextAsEmergencyCopy(text, KeepingPlace{folder, false}, when);
}

EmergencyCopyResult KeepTextAsEmergencyCopy(std::string_view text, const KeepingPlace& place, const std::tm& when) {
    if (place.folder.empty()) {
        return {false, {}, "no folder to keep it in: neither XDG_STATE_HOME nor HOME (LOCALAPPDATA on Windows) is set"};
    }
    const std::string folderFailure = MakePlace(place);
    if (!folderFailure.empty()) return {false, {}, folderFailure};
    return WriteTimedFile(place.folder, kPrefix, when, kExtension, text);
}

EmergencyCopyResult KeepEmergencyCopyInTheFirstPlaceThatTakesIt(const DrawingStore& store,
                                                               const std::vector<KeepingPlace>& places,
                                                               const std::tm& when) {
    std::string failures;
    for (const KeepingPlace& place : places) {
        EmergencyCopyResult result = KeepEmergencyCopy(store, place, when);
        if (result.ok) {
            // A success can carry an error text too: if the first two places fail with A and B and
            // the third works, ok is true and error is "A; B".
            result.error = failures;
            return result;
        }
        failures += (failures.empty() ? "" : "; ") + result.error;
    }
    // With no places the loop never ran and there would be no reason to give, so the text comes
    // from a call with a default place.
    if (places.empty()) failures = KeepEmergencyCopy(store, KeepingPlace{}, when).error;
    return {false, {}, failures};
}

// Returns the path of the record, or an empty string when no place took it. Places that fail are
// passed over silently.
std::string RecordUnkeptDrawing(const std::vector<KeepingPlace>& places, const std::tm& when,
                                const std::string& why) {
    for (const KeepingPlace& place : places) {
        if (place.folder.empty() || !MakePlace(place).empty()) continue;
        const EmergencyCopyResult record = WriteTimedFile(place.folder, kUnkeptPrefix, when, kUnkeptExtension, why);
        if (record.ok) return record.path;
    }
    return {};
}

std::vector<std::string> TakeRecordsOfUnkeptDrawings(const std::string& folder) {
    std::vector<std::string> records;
    if (folder.empty()) return records;
    std::vector<RegularFile> files = RegularFilesIn(folder);
    // The names carry the time, so this order hands out the oldest record first.
    std::sort(files.begin(), files.end(), [](const RegularFile& a, const RegularFile& b) { return a.name < b.name; });
    for (const RegularFile& file : files) {
        if (!IsNamed(file.name, kUnkeptPrefix, kUnkeptExtension)) continue;
        const std::string path = JoinPath(folder, file.name);
        std::string text;
        if (ReadSmallFile(path, kUnkeptRecordMaxBytes, text) == FoundFile::Read) records.push_back(text);
        // Done even when the record could not be read, so that it does not turn up again at every
        // call.
        RemoveFile(path);
    }
    return records;
}

// Reporting and remembering happen in one call: copies counted now are skipped next time, so the
// caller must use the result.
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
    const FoundFile found = ReadSmallFile(listPath, kToldListMaxBytes, listed);
    if (found == FoundFile::Unusable) {
        // Out of the way, so that the list can be written and the copies are
        // told about once, not at every start; nothing is deleted.
        const std::string aside = JoinPath(folder, TimedName(std::string(kToldListName) + "-unusable-", LocalTimeNow(), 1, ""));
        const std::string failure = MoveAside(listPath, aside);
        if (!failure.empty()) std::fprintf(stderr, "Scrivel: cannot move \"%s\" out of the way: %s\n", listPath.c_str(),
                                           failure.c_str());
    }
    if (found == FoundFile::Read) {
        for (std::size_t start = 0; start < listed.size();) {
            // Without a final newline, find gives npos and min turns it into the end of the text,
            // so the last name still counts: "a\nb" gives "a", then "b", then start is 4 and the
            // loop ends.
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
        // The first untold copy is taken whatever its time; on equal times the name that sorts
        // later wins.
        if (untold.newest.empty() || copy.modified >= newestTime) {
            newestTime = copy.modified;
            untold.newest = JoinPath(folder, copy.name);
        }
    }
    // The list is left as it is when there is nothing new, so names of removed copies may stay in
    // it until the next untold copy.
    if (untold.count == 0) return untold;

    // Only the copies that are still there are remembered: the list never
    // grows past what the folder holds.
    std::string list;
    // Copies told about earlier go in again, because this text replaces the whole list.
    for (const RegularFile& copy : copies) list += copy.name + "\n";
    const std::string failure = WriteFileAtomically(listPath, list);
    // The result is still returned; the same copies will then count as untold at the next call.
    if (!failure.empty()) std::fprintf(stderr, "Scrivel: cannot remember which kept drawings were told about: %s\n",
                                       failure.c_str());
    return untold;
}
