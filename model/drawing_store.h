#pragma once

#include <cstdint>
#include <vector>

#include "model/point.h"
#include "model/shapes.h"

// Room each list has when the store is created. The lists grow past it: no
// committed shape and no pending vertex is ever dropped.
inline constexpr std::int32_t kListCapacity = 50;

// Tells one state of the committed shapes apart from every other in the
// process. `drawing` is a number no other store has had: it is taken when a
// store is created, so emptying a store (which makes a new one) changes it.
// `commits` counts the shapes committed to that store. Shapes are only ever
// appended, so two generations of the same drawing differ exactly by the
// shapes committed in between.
struct CommitGeneration {
    std::uint64_t drawing = 0;
    std::uint64_t commits = 0;
    bool operator==(const CommitGeneration&) const = default;
};

// Everything the user has drawn. Committed shapes are only ever appended, in
// commit order, and never change afterwards; readers go through the lists one
// after the other, each from index 0 upwards. `pending` holds the vertices of
// the line loop or line strip in progress and is the only list ever emptied.
struct DrawingStore {
    std::vector<LineShape> lines;
    std::vector<RectShape> rects;
    std::vector<PolylineShape> polylines;  // line loops and line strips
    std::vector<CircleShape> circles;
    std::vector<Point> pending;

    // Raised by whoever appends a committed shape (the drawing tools).
    CommitGeneration generation;

    DrawingStore();

    std::int32_t lineCount() const { return static_cast<std::int32_t>(lines.size()); }
    std::int32_t rectCount() const { return static_cast<std::int32_t>(rects.size()); }
    std::int32_t polylineCount() const { return static_cast<std::int32_t>(polylines.size()); }
    std::int32_t circleCount() const { return static_cast<std::int32_t>(circles.size()); }
    std::int32_t pendingCount() const { return static_cast<std::int32_t>(pending.size()); }
};
