#pragma once

// What the program says about the drawings it kept when it was ended without
// the person choosing it: on stderr as it ends, and in a message box at the
// next start.

#include <string>

#include "export/emergency_copy.h"

// The line for stderr once the copy is written, or once it failed.
std::string KeptDrawingReport(const EmergencyCopyResult& result);

// The message box's text for the copies not told about yet, found in
// `folder`; empty when there are none.
std::string KeptDrawingsMessage(const UntoldCopies& copies, const std::string& folder);
