#pragma once

#include <memory>

#include "model/drawing_tools.h"
#include "model/palette.h"
#include "tests/view/gl_test_window.h"

// What the view benchmarks draw and where: a 566 x 450 view (the program's
// own size) whose swap keeps the back buffer, a window like it for the floor
// ticks paired with the measured ones, and a drawing of many shapes.

inline constexpr int kViewWidth = 566;
inline constexpr int kViewHeight = 450;
inline constexpr int kVerticesPerPolyline = 20;

inline const PaletteColour* const kColours[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};

GlTestWindow& View();

// A window of the same kind for floor ticks paired with ticks in View(),
// whose back buffer they must leave alone.
GlTestWindow& FloorView();

Point At(float x, float y);

// `perKind` lines, rectangles, line loops and strips (alternately, 20 vertices
// each) and circles, committed through the tools at random places, each up to
// a fifth of the view across, in random colours. Then a circle is in progress
// with the pointer on its rim, so every tick has a preview to draw.
std::unique_ptr<DrawingTools> MakeDrawing(int perKind);

// Drawings are built once per size and shared by the benchmarks that only read them.
const DrawingTools& SharedDrawing(int perKind);
