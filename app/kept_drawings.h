#pragma once

// What the program says about the drawings it kept when it was ended without
// the person choosing it: on stderr as it ends, and in a message box at the
// next start, which offers to continue the newest.

#include <string>

#include "export/emergency_copy.h"

// The line for stderr once the copy is written, or once it failed.
std::string KeptDrawingReport(const EmergencyCopyResult& result);

// The message box's question for the copies not told about yet, found in
// `folder`: whether to continue the newest. Empty when there are none.
std::string KeptDrawingsQuestion(const UntoldCopies& copies, const std::string& folder);

// The message box's text when the kept drawing cannot be read; `error` names
// the file, the line and what is wrong there.
std::string KeptDrawingRefusedMessage(const std::string& error);
