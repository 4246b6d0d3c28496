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

#include "model/drawing_store.h"

// Where the copies go: `$XDG_STATE_HOME/scrivel`, else
// `$HOME/.local/state/scrivel` (`%LOCALAPPDATA%\Scrivel` on Windows). Empty
// when the environment names no such folder.
std::string EmergencyCopyFolder();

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
// existing file, with the same all-or-nothing write as Save.
EmergencyCopyResult KeepEmergencyCopy(const DrawingStore& store, const std::string& folder, const std::tm& when);

// The same for a file's whole text, already put together.
EmergencyCopyResult KeepTextAsEmergencyCopy(std::string_view text, const std::string& folder, const std::tm& when);

// The local time now, and at `when`.
std::tm LocalTimeNow();
std::tm LocalTimeOf(std::time_t when);

struct UntoldCopies {
    int count = 0;       // copies not told about before
    std::string newest;  // the newest of them, a full path
};

// The copies in `folder` that no earlier call has returned, remembered from
// now on in a small file in that folder (so each is told about once). A
// missing folder has none. Nothing is opened, moved or deleted.
UntoldCopies TakeUntoldEmergencyCopies(const std::string& folder);
