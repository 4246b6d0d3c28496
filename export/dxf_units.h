#pragma once

// The file's units: what the writer and the extents both scale by.

// Drawing values are written times this factor, so the unit square of the
// drawing area becomes 50 x 50 drawing units in the file.
inline constexpr double kDxfScale = 50.0;

// A single-precision drawing value as the file holds it: widened to double and
// multiplied by kDxfScale there, which is exact, so the text depends only on
// the stored value.
inline double ScaledToFile(float drawingValue) { return static_cast<double>(drawingValue) * kDxfScale; }
