#pragma once

// At the start: the recovery copies left by programs that died (killed, a
// crash, a power cut) are kept as emergency copies, named by the time each
// was last written, so that the start tells about them as about any kept
// drawing. A copy whose lock its program still holds is never touched.

#include <string>
#include <vector>

struct RecoveredDrawings {
    std::vector<std::string> kept;      // the new emergency copies' paths
    std::vector<std::string> failures;  // what could not be kept, and why; the copy stays for the next start
};

// Keeps the orphaned recovery copies in `folder` as emergency copies there,
// never over an existing file, and removes them and their lock files.
RecoveredDrawings KeepOrphanedRecoveryCopies(const std::string& folder);
