#pragma once

#include "export/dxf_units.h"
#include "model/drawing_store.h"

// A rectangle in file units (drawing values times kDxfScale).
struct FileRectangle {
    double minX, minY, maxX, maxY;
};

// The sheet: the drawing area, the unit square, in file units.
inline constexpr FileRectangle kSheet{0.0, 0.0, kDxfScale, kDxfScale};

// The sheet grown to take in every committed shape: line end points,
// rectangle corners, polyline vertices, and for a circle its centre less and
// plus its radius on each axis. Each value is taken as the entities write it
// (the float widened to double, times kDxfScale, then the six-decimal number
// its text stands for, WrittenValue), so the extents enclose the values the
// file holds, and the header follows from the entities' text alone: any
// floats that write the same entities write the same header. Shapes are drawn past the sheet when they are
// started near the view's edge; readers that frame the page by the extents
// would otherwise crop them.
FileRectangle ExtentsOf(const DrawingStore& store);
