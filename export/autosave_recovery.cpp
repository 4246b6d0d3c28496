/*
 * Turns recovery copies whose lock can be taken into emergency copies in the same folder. The
 * folder listing yields ids, and each id's lock is taken before its copy is looked at and held
 * until the copy is dealt with. One id's failure is recorded and the next is still tried.
 */
#include "export/autosave_recovery.h"

#include <set>

#include "export/autosave_names.h"
#include "export/emergency_copy.h"
#include "files/file_lock.h"
#include "files/file_system.h"

namespace {

// Keeps the copy named by `id`, whose lock is held here; nothing when there
// is no copy (its program died before writing one, or removed it as it
// ended). Returns the failure, if any.
std::string KeepCopy(const std::string& folder, const std::string& id, RecoveredDrawings& recovered) {
    const std::string copyPath = JoinPath(folder, AutosaveCopyName(id));
    const std::optional<std::time_t> written = ModifiedTime(copyPath);
    if (!written) return {};
    std::string text;
    if (!ReadWholeFile(copyPath, text)) return "could not read \"" + copyPath + "\"";
    const EmergencyCopyResult result = KeepTextAsEmergencyCopy(text, folder, LocalTimeOf(*written));
    if (!result.ok) return result.error;
    recovered.kept.push_back(result.path);
    // Removed only once its text is kept: a crash in between leaves two copies, not none.
    const std::string failure = RemoveFile(copyPath);
    // The path is already in kept, so this case shows up in both lists.
    if (!failure.empty()) return "kept in \"" + result.path + "\", but could not remove \"" + copyPath + "\": " + failure;
    return {};
}

}  // namespace

RecoveredDrawings KeepOrphanedRecoveryCopies(const std::string& folder) {
    RecoveredDrawings recovered;
    if (folder.empty()) return recovered;
    // A copy and its lock file yield the same id; the set handles it once.
    std::set<std::string> ids;
    for (const RegularFile& file : RegularFilesIn(folder)) {
        const std::string id = AutosaveIdIn(file.name);
        if (!id.empty()) ids.insert(id);
    }
    for (const std::string& id : ids) {
        LockAttempt attempt = TryLockFile(JoinPath(folder, AutosaveLockName(id)));
        if (attempt.heldElsewhere) continue;
        if (!attempt.lock.held()) {
            recovered.failures.push_back(attempt.error);
            continue;
        }
        const std::string failure = KeepCopy(folder, id, recovered);
        if (!failure.empty()) recovered.failures.push_back(failure);
        // Also after a failure: the copy's own name is enough for the next start to find its id.
        attempt.lock.RemoveAndRelease();
    }
    return recovered;
}
