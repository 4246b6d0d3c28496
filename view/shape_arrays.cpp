#include "view/shape_arrays.h"

#include <cstddef>

static_assert(sizeof(OutlineVertex) == 2 * sizeof(GLfloat), "outline vertices are packed x, y pairs");

namespace {

std::size_t IndexOf(ShapeKind kind) { return static_cast<std::size_t>(kind); }

// Kinds whose shapes are each a fixed number of vertices of one independent
// primitive (GL_LINES, GL_QUADS), so that consecutive shapes make one call.
bool DrawnInOneCall(ShapeKind kind) { return kind == ShapeKind::Line || kind == ShapeKind::Rectangle; }

}  // namespace

void ShapeArrays::Follow(const DrawingStore& store) {
    bool sameDrawing = following_ && drawing_ == store.generation.drawing;
    for (const ShapeKind kind : kShapeKinds) {
        if (kinds_[IndexOf(kind)].shapes.size() > static_cast<std::size_t>(CountOf(store, kind))) sameDrawing = false;
    }
    if (!sameDrawing) kinds_ = {};
    following_ = true;
    drawing_ = store.generation.drawing;
    for (const ShapeKind kind : kShapeKinds) {
        const std::int32_t count = CountOf(store, kind);
        for (auto index = static_cast<std::int32_t>(kinds_[IndexOf(kind)].shapes.size()); index < count; ++index) {
            Append(kind, OutlineOf(store, kind, index));
        }
    }
}

void ShapeArrays::Append(ShapeKind kind, const OutlineShape& outline) {
    KindArrays& arrays = kinds_[IndexOf(kind)];
    arrays.shapes.push_back({static_cast<GLint>(arrays.vertices.size()), static_cast<GLsizei>(outline.vertices.size()),
                             outline.primitive, outline.colour});
    arrays.vertices.insert(arrays.vertices.end(), outline.vertices.begin(), outline.vertices.end());
    if (!DrawnInOneCall(kind)) return;
    const PaletteColour none{0.0f, 0.0f, 0.0f};  // never drawn: a shape without a colour is skipped
    const PaletteColour& colour = outline.colour != nullptr ? *outline.colour : none;
    for (std::size_t i = 0; i < outline.vertices.size(); ++i) {
        arrays.colours.insert(arrays.colours.end(), {colour.red, colour.green, colour.blue});
    }
}

void ShapeArrays::Draw(ShapeKind kind, std::int32_t first) const {
    const KindArrays& arrays = kinds_[IndexOf(kind)];
    if (first < 0 || static_cast<std::size_t>(first) >= arrays.shapes.size()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(OutlineVertex), arrays.vertices.data());
    if (DrawnInOneCall(kind)) {
        DrawInOneCall(arrays, static_cast<std::size_t>(first));
    } else {
        DrawOneByOne(arrays, static_cast<std::size_t>(first));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Each run of consecutive shapes with a colour in one call.
void ShapeArrays::DrawInOneCall(const KindArrays& arrays, std::size_t first) const {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, arrays.colours.data());
    const std::vector<Shape>& shapes = arrays.shapes;
    std::size_t begin = first;
    while (begin < shapes.size()) {
        if (shapes[begin].colour == nullptr) {
            ++begin;
            continue;
        }
        std::size_t end = begin + 1;
        while (end < shapes.size() && shapes[end].colour != nullptr) ++end;
        const Shape& last = shapes[end - 1];
        glDrawArrays(shapes[begin].primitive, shapes[begin].first, last.first + last.count - shapes[begin].first);
        begin = end;
    }
    glDisableClientState(GL_COLOR_ARRAY);
}

// One call a shape; the colour is set only when it changes.
void ShapeArrays::DrawOneByOne(const KindArrays& arrays, std::size_t first) const {
    const PaletteColour* current = nullptr;
    for (std::size_t i = first; i < arrays.shapes.size(); ++i) {
        const Shape& shape = arrays.shapes[i];
        if (shape.colour == nullptr) continue;
        if (shape.colour != current) {
            UseColour(shape.colour);
            current = shape.colour;
        }
        glDrawArrays(shape.primitive, shape.first, shape.count);
    }
}
