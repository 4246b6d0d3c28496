#pragma once

// What Scrivel must save for shapes drawn with the pointer, worked out here
// from the pixels clicked: drawing-area pixel (x, y) of a W x H area is the
// drawing point (x / W, (H - y) / H), stored in single precision, and the file
// holds each stored value times 50 with six decimals.

#include <string>
#include <vector>

namespace e2e {

struct DrawingPoint {
    float x;
    float y;
};

DrawingPoint DrawingPointOfPixel(int x, int y, int width, int height);

// `stored` times 50, with exactly six decimals, rounded on the exact value
// with exact halves away from zero.
std::string DxfNumber(float stored);

struct ExpectedLine {
    DrawingPoint start;
    DrawingPoint end;
    int layer;   // White: 2
    int colour;  // White: 7
};

// The whole file for a drawing of lines only: the fixed header (extents and
// limits (0, 0) to (50, 50)), an empty BLOCKS section, one LINE entity per
// line, and the end, with CR LF after every line but the last, "EOF".
std::string ExpectedDxf(const std::vector<ExpectedLine>& lines);

}  // namespace e2e
