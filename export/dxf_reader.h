#pragma once

// Reads back exactly the DXF text that DxfTextOf writes, and nothing else:
// the header, the empty BLOCKS section, and LINE, CIRCLE and
// POLYLINE/VERTEX/SEQEND entities on Scrivel's layers in Scrivel's colours,
// in the writer's order. The whole text is read before anything is handed
// out, and it is accepted only when writing the shapes read from it gives
// the same bytes again; so a truncated or altered file is refused whole,
// never taken in part, and Save right after reading writes the very bytes
// that were read. Plain values: nothing here needs a window.

#include <string>
#include <string_view>

#include "model/drawing_store.h"

struct DxfReadResult {
    bool ok = false;
    DrawingStore store;  // the shapes, when ok; empty otherwise
    // Otherwise what is wrong, for the person: the file's name, the line and
    // what was expected there.
    std::string error;
};

// Reads `text`; `fileName` names it in the error.
DxfReadResult ReadDxfText(std::string_view text, const std::string& fileName);

// Reads the file at `path` (UTF-8).
DxfReadResult ReadDxfFile(const std::string& path);

// The drawing value whose text, times the file's scale, FormatSixDecimals
// writes as `text`; false when no single-precision value writes it. The
// value found is the one nearest text / scale, so it prints back as `text`
// even where several floats print alike (small values, "-0.000000").
bool DrawingValueOf(std::string_view text, float& value);
