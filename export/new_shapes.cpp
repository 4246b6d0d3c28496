/*
 * Brings a second copy of a drawing up to date in batches. The copier keeps a count for each kind
 * of shape and the store's generation; while the store extends that generation, only the shapes
 * past the counts join the batch. Otherwise the batch starts again from nothing. Batches must be
 * appended in the order they were filled, since each holds only what the earlier ones lack.
 */
#include "export/new_shapes.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

PolylineShape CopyOf(const PolylineShape& polyline) {
    PolylineShape copy;
    copy.vertexCount = polyline.vertexCount;
    copy.colour = polyline.colour;
    copy.closed = polyline.closed;
    // The vertices have a single owner, so the copy needs its own array to outlive the store's.
    copy.vertices = std::make_unique<Point[]>(static_cast<std::size_t>(polyline.vertexCount));
    std::copy_n(polyline.vertices.get(), polyline.vertexCount, copy.vertices.get());
    return copy;
}

template <typename Shape>
void MoveAll(std::vector<Shape>& from, std::vector<Shape>& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

void ShapeCopier::CopyNew(const DrawingStore& store, NewShapes& into) {
    if (!copiedAny_ || !store.Extends(copied_)) {
        *this = ShapeCopier();
        copiedAny_ = true;
        into = NewShapes();
        into.newDrawing = true;
    }
    // With 3 lines copied and 5 in the store, this adds those at indexes 3 and 4.
    into.lines.insert(into.lines.end(), store.lines.begin() + static_cast<std::ptrdiff_t>(lines_), store.lines.end());
    into.rects.insert(into.rects.end(), store.rects.begin() + static_cast<std::ptrdiff_t>(rects_), store.rects.end());
    into.circles.insert(into.circles.end(), store.circles.begin() + static_cast<std::ptrdiff_t>(circles_),
                        store.circles.end());
    for (std::size_t i = polylines_; i < store.polylines.size(); ++i) into.polylines.push_back(CopyOf(store.polylines[i]));
    lines_ = store.lines.size();
    rects_ = store.rects.size();
    polylines_ = store.polylines.size();
    circles_ = store.circles.size();
    copied_ = store.generation;
}

void AppendShapes(NewShapes&& shapes, DrawingStore& mirror) {
    // Must come before the moves, or the new drawing's shapes would be dropped too.
    if (shapes.newDrawing) mirror = DrawingStore();
    MoveAll(shapes.lines, mirror.lines);
    MoveAll(shapes.rects, mirror.rects);
    MoveAll(shapes.polylines, mirror.polylines);
    MoveAll(shapes.circles, mirror.circles);
}
