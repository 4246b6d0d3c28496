/*
 * Keeps the outlines of the committed shapes laid end to end in one vertex array per kind, so that
 * a range of shapes can be drawn without working out its vertices again. Follow brings the arrays
 * into step with a store by comparing commit histories, dropping shapes from the end and appending
 * new ones. Draw reads only these arrays, so Follow has to run after the store changes and before
 * the next Draw. Lines and rectangles also carry a colour for each vertex, which lets a run of
 * them go out in a single call.
 */
#include "view/shape_arrays.h"

#include <algorithm>
#include <cstddef>

// The arrays are handed to OpenGL as plain floats, two to a vertex, so padding or a third member
// in OutlineVertex must not go unnoticed.
static_assert(sizeof(OutlineVertex) == 2 * sizeof(GLfloat), "outline vertices are packed x, y pairs");

namespace {

std::size_t IndexOf(ShapeKind kind) { return static_cast<std::size_t>(kind); }

// Kinds whose shapes are each a fixed number of vertices of one independent
// primitive (GL_LINES, GL_QUADS), so that consecutive shapes make one call.
bool DrawnInOneCall(ShapeKind kind) { return kind == ShapeKind::Line || kind == ShapeKind::Rectangle; }

}  // namespace

void ShapeArrays::Follow(const DrawingStore& store) {
    if (!following_ || drawing_ != store.generation.drawing) {
        // With nothing followed, the shared history below has length 0 and every shape of the
        // store is appended.
        kinds_ = {};
        followed_.clear();
    }
    following_ = true;
    drawing_ = store.generation.drawing;
    // The history is linear: the two histories agree up to where the store's
    // took another way, and differ everywhere after it.
    std::size_t shared = std::min(followed_.size(), store.history.size());
    while (shared > 0 && followed_[shared - 1].stamp != store.history[shared - 1].stamp) --shared;
    // Newest first, because RemoveNewest can only cut the end of a kind's arrays. If stamps 1, 2,
    // 3 were followed and the store now has 1, 2, 4, 5, then `shared` falls from 3 to 2, shape 3
    // is removed, and 4 and 5 are appended.
    while (followed_.size() > shared) {
        RemoveNewest(followed_.back().kind);
        followed_.pop_back();
    }
    for (std::size_t i = shared; i < store.history.size(); ++i) {
        const ShapeKind kind = store.history[i].kind;
        // The number of shapes of this kind already held is the store index of the next one. For
        // the history line, circle, line, the second line finds one line held and reads index 1.
        const auto index = static_cast<std::int32_t>(kinds_[IndexOf(kind)].shapes.size());
        Append(kind, OutlineOf(store, kind, index));
        followed_.push_back(store.history[i]);
    }
}

void ShapeArrays::RemoveNewest(ShapeKind kind) {
    KindArrays& arrays = kinds_[IndexOf(kind)];
    // The shape's first vertex is where its kind's arrays are cut, so it is read before the entry
    // is popped. For a line starting at vertex 4, 4 vertices and 12 colour floats remain.
    const auto first = static_cast<std::size_t>(arrays.shapes.back().first);
    arrays.vertices.resize(first);
    if (DrawnInOneCall(kind)) arrays.colours.resize(3 * first);
    arrays.shapes.pop_back();
}

void ShapeArrays::Append(ShapeKind kind, const OutlineShape& outline) {
    KindArrays& arrays = kinds_[IndexOf(kind)];
    // Recorded before the insertion below, while the array's size is still the position of the new
    // shape's first vertex.
    arrays.shapes.push_back({static_cast<GLint>(arrays.vertices.size()), static_cast<GLsizei>(outline.vertices.size()),
                             outline.primitive, outline.colour});
    arrays.vertices.insert(arrays.vertices.end(), outline.vertices.begin(), outline.vertices.end());
    if (!DrawnInOneCall(kind)) return;
    const PaletteColour none{0.0f, 0.0f, 0.0f};  // never drawn: a shape without a colour is skipped
    const PaletteColour& colour = outline.colour != nullptr ? *outline.colour : none;
    // Colourless shapes get entries too: colours must stay at three floats per vertex, or every
    // later shape of the kind would read the wrong ones.
    for (std::size_t i = 0; i < outline.vertices.size(); ++i) {
        arrays.colours.insert(arrays.colours.end(), {colour.red, colour.green, colour.blue});
    }
}

void ShapeArrays::Draw(ShapeKind kind, std::int32_t first, std::int32_t end) const {
    const KindArrays& arrays = kinds_[IndexOf(kind)];
    // A negative `end` counts as 0 and one past the last shape as the shape count: with 5 shapes,
    // first 2 and end 10 draw shapes 2, 3 and 4.
    const std::size_t stop = std::min(static_cast<std::size_t>(std::max(end, 0)), arrays.shapes.size());
    if (first < 0 || static_cast<std::size_t>(first) >= stop) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    // Set on each call, since appending may have moved the vector's storage.
    glVertexPointer(2, GL_FLOAT, sizeof(OutlineVertex), arrays.vertices.data());
    if (DrawnInOneCall(kind)) {
        DrawInOneCall(arrays, static_cast<std::size_t>(first), stop);
    } else {
        DrawOneByOne(arrays, static_cast<std::size_t>(first), stop);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Each run of consecutive shapes with a colour in one call.
void ShapeArrays::DrawInOneCall(const KindArrays& arrays, std::size_t first, std::size_t stop) const {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, arrays.colours.data());
    const std::vector<Shape>& shapes = arrays.shapes;
    std::size_t begin = first;
    while (begin < stop) {
        if (shapes[begin].colour == nullptr) {
            ++begin;
            continue;
        }
        std::size_t end = begin + 1;
        while (end < stop && shapes[end].colour != nullptr) ++end;
        const Shape& last = shapes[end - 1];
        glDrawArrays(shapes[begin].primitive, shapes[begin].first, last.first + last.count - shapes[begin].first);
        begin = end;
    }
    glDisableClientState(GL_COLOR_ARRAY);
}

// One call a shape; the colour is set only when it changes.
void ShapeArrays::DrawOneByOne(const KindArrays& arrays, std::size_t first, std::size_t stop) const {
    // Starts at null so that the first coloured shape sets its colour: the current OpenGL colour
    // is undefined after drawing with a colour array.
    const PaletteColour* current = nullptr;
    for (std::size_t i = first; i < stop; ++i) {
        const Shape& shape = arrays.shapes[i];
        if (shape.colour == nullptr) continue;
        if (shape.colour != current) {
            UseColour(shape.colour);
            current = shape.colour;
        }
        glDrawArrays(shape.primitive, shape.first, shape.count);
    }
}
