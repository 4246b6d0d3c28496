#include "model/drawing_tools.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

#include "model/circle_radius.h"
#include "model/drawing_history.h"

namespace {

std::uint64_t NewRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool BuildsPolylines(DrawMode mode) { return mode == ModeLineLoop || mode == ModeLineStrip; }

bool BuildsTwoPointShapes(DrawMode mode) {
    return mode == ModeLine || mode == ModeRectangle || mode == ModeCircle;
}

}  // namespace

void DrawingTools::Revise() { revision_ = NewRevision(); }

void DrawingTools::Reset() {
    Revise();
    store_ = DrawingStore();
    takenBack_.clear();
    state_.drawing = false;
    state_.mode = ModeNone;
}

void DrawingTools::TakeDrawing(DrawingStore&& store) {
    Reset();
    // A file keeps no order of commits, only the shapes kind by kind: they
    // are committed in that order, so Ctrl+Z takes back the last one listed.
    for (LineShape& shape : store.lines) CommitShape(store_, std::move(shape));
    for (RectShape& shape : store.rects) CommitShape(store_, std::move(shape));
    for (PolylineShape& shape : store.polylines) CommitShape(store_, std::move(shape));
    for (CircleShape& shape : store.circles) CommitShape(store_, std::move(shape));
}

void DrawingTools::SelectMode(DrawMode mode) {
    Revise();
    state_.mode = mode;
    store_.pending.clear();
}

void DrawingTools::SelectColour(const PaletteColour& colour) {
    Revise();
    state_.currentColour = &colour;
}

void DrawingTools::PointerMovedTo(const Point& point) {
    Revise();
    state_.currentPoint = point;
}

void DrawingTools::LeftReleaseAt(const Point& point) {
    Revise();
    if (BuildsPolylines(state_.mode)) {
        try {
            store_.pending.push_back(point);
        } catch (const std::bad_alloc&) {
            return;  // the vertex could not be kept: the click has no effect
        }
        state_.drawing = true;
    } else if (BuildsTwoPointShapes(state_.mode)) {
        state_.drawing = !state_.drawing;
    }
    state_.startPoint = point;
}

void DrawingTools::RightReleaseAt(const Point& point) {
    Revise();
    if (state_.drawing) {
        try {
            CommitShapeEndingAt(point);
        } catch (const std::bad_alloc&) {
            return;  // nothing committed, the shape stays in progress
        }
        state_.drawing = false;
        takenBack_.clear();
    }
    store_.pending.clear();
}

void DrawingTools::CancelShapeInProgress() {
    state_.drawing = false;
    store_.pending.clear();
}

void DrawingTools::Undo() {
    if (state_.drawing) {
        Revise();
        CancelShapeInProgress();
        return;
    }
    if (store_.history.empty()) return;
    try {
        if (takenBack_.size() == takenBack_.capacity()) takenBack_.reserve(2 * takenBack_.size() + 1);
    } catch (const std::bad_alloc&) {
        return;  // the shape could not be kept for Redo: it stays in the drawing
    }
    Revise();
    takenBack_.push_back(TakeBackNewest(store_));
}

void DrawingTools::Redo() {
    if (takenBack_.empty()) return;
    try {
        PutBack(store_, takenBack_.back());
    } catch (const std::bad_alloc&) {
        return;  // the shape stays taken back
    }
    Revise();
    takenBack_.pop_back();
}

void DrawingTools::DropLastVertex() {
    if (!state_.drawing) return;
    Revise();
    if (BuildsPolylines(state_.mode) && store_.pendingCount() > 1) {
        store_.pending.pop_back();
        state_.startPoint = store_.pending.back();
    } else {
        CancelShapeInProgress();
    }
}

// Appends the shape in progress, finished at `end`, to its list. Every append
// either succeeds whole or throws std::bad_alloc leaving the store unchanged.
void DrawingTools::CommitShapeEndingAt(const Point& end) {
    const PaletteColour* colour = state_.currentColour;
    const Point& start = state_.startPoint;
    switch (state_.mode) {
        case ModeLine:
            CommitShape(store_, LineShape{start, end, colour});
            break;
        case ModeRectangle:
            CommitShape(store_, RectShape{start, end, colour});
            break;
        case ModeCircle:
            CommitShape(store_, CircleShape{start, colour, CircleRadius(start, end)});
            break;
        case ModeLineLoop:
        case ModeLineStrip: {
            const std::int32_t vertexCount = store_.pendingCount() + 1;
            PolylineShape polyline;
            polyline.vertices = std::make_unique<Point[]>(vertexCount);
            std::copy(store_.pending.begin(), store_.pending.end(), polyline.vertices.get());
            polyline.vertices[vertexCount - 1] = end;
            polyline.vertexCount = vertexCount;
            polyline.colour = colour;
            polyline.closed = state_.mode == ModeLineLoop;
            CommitShape(store_, std::move(polyline));
            break;
        }
        case ModeNone:
            break;
    }
}
