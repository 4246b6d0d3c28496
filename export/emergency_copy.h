#pragma once

// Emergency copies. When the program must end without the person choosing it
// (a signal, a lost display, the session's end), an unsaved drawing is
// written, byte for byte as Save would write it, to a file of its own in the
// user's state folder, named by the local time. The next start tells the
// person once about the copies it has not told about yet. Plain files only:
// nothing here needs a window.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "model/drawing_store.h"

// Where the copies go: `$XDG_STATE_HOME/scrivel`, else
// `$HOME/.local/state/scrivel` (`%LOCALAPPDATA%\Scrivel` on Windows). Empty
// when the environment names no such folder.
std::string EmergencyCopyFolder();

// A folder that may hold emergency copies.
struct KeepingPlace {
    std::string folder;
    // In the temporary folder: shared with other users, so it must be the
    // user's own, and the system may empty it when the computer restarts.
    bool temporary = false;
};

// Makes the place's folder when missing (the user's alone; a temporary one
// must already be the user's alone); empty, or why it cannot be used.
std::string MakePlace(const KeepingPlace& place);

// Every place a copy may go, in the order they are tried: the folder above
// when the environment names one; when HOME is unset, the same folder in the
// account's home folder from the user database; last a private folder in the
// temporary folder (`$TMPDIR/scrivel-<user id>`, else in /tmp; on Windows
// `%LOCALAPPDATA%\Scrivel`, then `Scrivel` in the user's temporary folder).
// The next start looks in all of them.
std::vector<KeepingPlace> EmergencyCopyPlaces();

// The same rules on given values, for any system. An XDG_STATE_HOME that is
// not an absolute path is ignored, as the XDG base directory rules ask.
std::string StateFolderFromXdg(const char* xdgStateHome, const char* home);
std::string StateFolderFromLocalAppData(const char* localAppData);

// The copy's file name for the local time `when`: unsaved-YYYY-MM-DD-HH-MM-SS.dxf,
// with "-2", "-3", ... before the extension for the second, third, ...
// candidate when the plain name is taken.
std::string EmergencyCopyName(const std::tm& when, int candidate);

struct EmergencyCopyResult {
    bool ok = false;
    std::string path;   // the copy, when ok
    std::string error;  // otherwise what failed, naming the folder or file
};

// Writes the committed shapes of `store` as a new file in `folder` (made,
// with the folders above it, when missing) named for `when`, never over an
// existing file, with the same all-or-nothing write as Save. The folders it
// makes and the copy are its owner's alone.
EmergencyCopyResult KeepEmergencyCopy(const DrawingStore& store, const std::string& folder, const std::tm& when);
EmergencyCopyResult KeepEmergencyCopy(const DrawingStore& store, const KeepingPlace& place, const std::tm& when);

// Tries each of `places` in turn until one takes the copy. When one does,
// `error` says why each place before it could not (empty when the first
// took it); when none does, why each could not.
EmergencyCopyResult KeepEmergencyCopyInTheFirstPlaceThatTakesIt(const DrawingStore& store,
                                                               const std::vector<KeepingPlace>& places,
                                                               const std::tm& when);

// When no place could take the copy, a few lines may still fit where the
// drawing did not (a disk too full for the drawing, a file-size limit): a
// record of why, in the first of `places` that takes it, for the next start
// to tell. Returns its path, or empty when no place took even that.
std::string RecordUnkeptDrawing(const std::vector<KeepingPlace>& places, const std::tm& when,
                                const std::string& why);

// The records of drawings that could not be kept, found in `folder`: each
// one's text, once; the records are removed as they are read.
std::vector<std::string> TakeRecordsOfUnkeptDrawings(const std::string& folder);

// The same for a file's whole text, already put together.
EmergencyCopyResult KeepTextAsEmergencyCopy(std::string_view text, const std::string& folder, const std::tm& when);
EmergencyCopyResult KeepTextAsEmergencyCopy(std::string_view text, const KeepingPlace& place, const std::tm& when);

// The local time now, and at `when`.
std::tm LocalTimeNow();
std::tm LocalTimeOf(std::time_t when);

struct UntoldCopies {
    int count = 0;       // copies not told about before
    std::string newest;  // the newest of them, a full path
};

// The copies in `folder` that no earlier call has returned, remembered from
// now on in a small file in that folder (so each is told about once). A
// missing folder has none. No copy is opened, moved or deleted. The list is
// read without trusting it: anything but a small regular file in its place
// (a folder, a named pipe, a link) counts as an empty list and is moved
// aside, so that the list can be written again.
UntoldCopies TakeUntoldEmergencyCopies(const std::string& folder);
