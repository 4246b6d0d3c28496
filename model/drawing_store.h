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
// `commits` is how many committed shapes the drawing holds, and `newest` the
// stamp of the newest of them (0 with none). The history is linear: the
// shapes under a committed shape never change while it stays in the drawing,
// and a stamp is never given twice, so the newest shape's stamp names the
// whole state. Taking a shape back returns to the state before it was
// committed, with that state's generation.
struct CommitGeneration {
    std::uint64_t drawing = 0;
    std::uint64_t commits = 0;
    std::uint64_t newest = 0;
    bool operator==(const CommitGeneration&) const = default;
};

// One committed shape's place in the drawing's history: its kind (it is the
// last of its kind's list that is not newer) and its stamp.
struct CommitRecord {
    ShapeKind kind = ShapeKind::Line;
    std::uint64_t stamp = 0;
};

// Everything the user has drawn. Committed shapes are kept in commit order,
// each kind in a list of its own, and only the newest is ever removed (taken
// back); readers go through the lists one after the other, each from index 0
// upwards. `history` holds every committed shape's kind and stamp, oldest
// first. `pending` holds the vertices of the line loop or line strip in
// progress.
struct DrawingStore {
    std::vector<LineShape> lines;
    std::vector<RectShape> rects;
    std::vector<PolylineShape> polylines;  // line loops and line strips
    std::vector<CircleShape> circles;
    std::vector<Point> pending;
    std::vector<CommitRecord> history;

    // Changed only through model/drawing_history.h.
    CommitGeneration generation;
    std::uint64_t lastStamp = 0;  // the last stamp given in this store

    DrawingStore();

    std::int32_t lineCount() const { return static_cast<std::int32_t>(lines.size()); }
    std::int32_t rectCount() const { return static_cast<std::int32_t>(rects.size()); }
    std::int32_t polylineCount() const { return static_cast<std::int32_t>(polylines.size()); }
    std::int32_t circleCount() const { return static_cast<std::int32_t>(circles.size()); }
    std::int32_t pendingCount() const { return static_cast<std::int32_t>(pending.size()); }

    // Whether `earlier` is this drawing's state now or one it passed through
    // on the way here: its shapes are the first ones of this drawing, and a
    // reader that followed it only needs the shapes committed since.
    bool Extends(const CommitGeneration& earlier) const;

    // The generation this drawing had when it held only its first `commits`
    // shapes (at most as many as it holds).
    CommitGeneration GenerationWith(std::uint64_t commits) const;
};
