#pragma once

#include <string>

#include "model/drawing_store.h"

// Drawing values are written times this factor, so the unit square of the
// drawing area becomes 50 x 50 drawing units in the file.
inline constexpr double kDxfScale = 50.0;

// A single-precision drawing value as the file holds it: widened to double and
// multiplied by kDxfScale there, which is exact, so the text depends only on
// the stored value.
inline double ScaledToFile(float drawingValue) { return static_cast<double>(drawingValue) * kDxfScale; }

// The whole DXF file (ASCII, version AC1006) for the committed shapes of
// `store`, byte for byte as it goes to disk: a HEADER section whose extents
// take in every shape (see ExtentsOf), an empty BLOCKS section, and an ENTITIES section with all
// lines, then all rectangles, all line loops and strips, and all circles, each
// kind in commit order. The shape in progress is not written.
std::string DxfTextOf(const DrawingStore& store);
