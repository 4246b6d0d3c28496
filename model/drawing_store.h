#pragma once

#include <cstdint>
#include <vector>

#include "model/point.h"
#include "model/shapes.h"

// Room each list has when the store is created. The lists grow past it: no
// committed shape and no pending vertex is ever dropped.
inline constexpr std::int32_t kListCapacity = 50;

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

    DrawingStore();

    std::int32_t lineCount() const { return static_cast<std::int32_t>(lines.size()); }
    std::int32_t rectCount() const { return static_cast<std::int32_t>(rects.size()); }
    std::int32_t polylineCount() const { return static_cast<std::int32_t>(polylines.size()); }
    std::int32_t circleCount() const { return static_cast<std::int32_t>(circles.size()); }
    std::int32_t pendingCount() const { return static_cast<std::int32_t>(pending.size()); }
};
