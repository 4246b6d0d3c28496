#pragma once

#include <string>

#include "export/dxf_export.h"
#include "model/drawing_store.h"

// A save run in a child process, for restrictions that cannot be undone once
// in force (a system call filter) or that the test's own process must not
// keep.
struct ChildSave {
    std::string skip;     // why the child could not be prepared, if it could not
    ExportResult result;  // what ExportDxf returned there
};

// Forks; the child runs `prepare` (which returns why it failed, or an empty
// string), saves `store` at `path` and hands the result back. A child that
// ends otherwise gives a failed result that says how it ended.
ChildSave SaveInChild(std::string (*prepare)(), const std::string& path, const DrawingStore& store);
