#pragma once

#include <string>

#include "model/drawing_store.h"

// The whole DXF file (ASCII, version AC1006) for the committed shapes of
// `store`, byte for byte as it goes to disk: a HEADER section whose extents
// take in every shape (see ExtentsOf), an empty BLOCKS section, and an ENTITIES section with all
// lines, then all rectangles, all line loops and strips, and all circles, each
// kind in commit order. The shape in progress is not written.
std::string DxfTextOf(const DrawingStore& store);
