#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "model/drawing_tools.h"
#include "tests/view/gl_test_window.h"

// The plain picture of the drawing: clear, then DrawScene, read back from the
// back buffer before any swap. Fails the test unless it is the same, pixel
// for pixel, as the vertex-by-vertex reference drawing (DrawReferenceScene).
Frame DrawPlainFrame(GlTestWindow& window, const DrawingStore& store, const ToolState& state);
Frame DrawPlainFrame(GlTestWindow& window, const DrawingTools& tools);

inline Point At(float x, float y) {
    Point point;
    point.x = x;
    point.y = y;
    return point;
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels that are not black.
PixelSet LitPixels(const Frame& frame);

// Whether a pixel shows a palette colour: each channel is the float scaled to
// 0..255 and rounded to nearest (either neighbour on a tie, as 0.30f gives).
testing::AssertionResult Shows(Rgb pixel, const PaletteColour& colour);

// Whether a pixel is black.
testing::AssertionResult IsBlack(Rgb pixel);
