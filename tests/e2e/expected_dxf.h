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

// A fraction of a row of pixels, and the pixel at it in rows of any width
// it divides.
struct SharedFraction {
    int numerator;
    int denominator;
    int PixelIn(int size) const { return numerator * size / denominator; }
};

// The largest pixel both `a` and `b` pixels wide rows hold at the same
// fraction of their width, below the end, as that fraction's numerator over
// their greatest common divisor: the same point in drawing areas of either
// size.
SharedFraction LastSharedFraction(int a, int b);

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
