#pragma once

// What the program says about the drawings it kept when it was ended without
// the person choosing it: on stderr as it ends, and in a message box at the
// next start, which offers to continue the newest.

#include <string>
#include <vector>

#include "export/emergency_copy.h"

// The line for stderr once the copy is written, or once it failed (then
// `record` is the record of why left for the next start, or empty when no
// place took even that).
std::string KeptDrawingReport(const EmergencyCopyResult& result, const std::string& record = {});

// The message box's text for the copies not told about yet, found in
// `folder`; empty when there are none.
std::string KeptDrawingsMessage(const UntoldCopies& copies, const std::string& folder);

// The message box's text for a drawing that could not be kept, from the
// record of why.
std::string UnkeptDrawingMessage(const std::string& why);

struct KeptDrawingsNews {
    std::string message;  // empty when there is nothing to tell
    std::string newest;   // the newest copy told about, offered to continue; empty when none
};

// What the next start tells of every place in `places`: the copies not told
// about yet and the drawings that could not be kept; when there are copies,
// the message ends by asking whether to continue the newest of them all.
KeptDrawingsNews TakeKeptDrawingsNews(const std::vector<KeepingPlace>& places);

// The message box's text when the kept drawing cannot be read; `error` names
// the file, the line and what is wrong there.
std::string KeptDrawingRefusedMessage(const std::string& error);
