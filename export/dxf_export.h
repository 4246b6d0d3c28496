#pragma once

#include <string>

#include "model/drawing_store.h"

struct ExportResult {
    bool ok;
    std::string error;  // empty when ok; otherwise a message for the user
};

// Saves the committed shapes of `store` as a DXF file at `path` (used as
// given; no extension is added). Either the whole file is written and synced
// to disk, or nothing at `path` changes and the result says why, naming the
// path. The store is only read.
ExportResult ExportDxf(const std::string& path, const DrawingStore& store);
