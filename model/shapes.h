#pragma once

#include <cstdint>
#include <memory>

#include "model/palette.h"
#include "model/point.h"

// The kinds of committed shape, in the order the picture draws them: where
// shapes of two kinds overlap, the later kind covers the earlier one.
enum class ShapeKind { Line, Rectangle, Polyline, Circle };
inline constexpr ShapeKind kShapeKinds[] = {ShapeKind::Line, ShapeKind::Rectangle, ShapeKind::Polyline,
                                            ShapeKind::Circle};

// The committed shapes. Each refers to the palette entry that was current
// when the right-button release committed it.

struct LineShape {
    Point start;
    Point end;
    const PaletteColour* colour = nullptr;
};

// An axis-aligned rectangle given by two opposite corners, as placed: the
// corners are not reordered.
struct RectShape {
    Point corner;
    Point oppositeCorner;
    const PaletteColour* colour = nullptr;
};

// A line loop (closed) or line strip (open). The record owns its own copy of
// the vertices, independent of the pending list it was built from.
struct PolylineShape {
    std::unique_ptr<Point[]> vertices;
    std::int32_t vertexCount = 0;
    const PaletteColour* colour = nullptr;
    bool closed = false;
};

struct CircleShape {
    Point centre;
    const PaletteColour* colour = nullptr;
    float radius = 0.0f;  // drawing units, never negative
};
