/*
 * Turns the shapes of a store into outlines that OpenGL can draw, and draws them. OutlineOf does
 * this for a committed shape and PreviewOf for the one in progress, so both end as the same
 * OutlineShape: a primitive, a borrowed colour pointer and a vertex list of its own.
 * DrawOutlineShape sends one such outline to the current context. DrawScene draws the whole
 * picture in one pass, taking the committed shapes through ShapeArrays, which in turn calls
 * OutlineOf and UseColour here.
 */
#include "view/scene_drawing.h"

#include <GL/gl.h>

#include <span>

#include "model/circle_radius.h"
#include "view/shape_arrays.h"

namespace {

// Copies the vertices into a vector, so that outlines of every kind fit the one OutlineShape type.
template <typename Outline>
std::vector<OutlineVertex> VerticesOf(const Outline& outline) {
    return {outline.begin(), outline.end()};
}

}  // namespace

// Both faces are set because a rectangle's winding depends on the direction in which its corners
// were given; with one face only, some rectangles would come out filled.
void UseOutlinePolygons() { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }

bool UseColour(const PaletteColour* colour) {
    // On false the previous OpenGL colour is still in force, so the caller has to skip the shape
    // or it would appear in another shape's colour.
    if (colour == nullptr) return false;
    const GLfloat rgb[3] = {colour->red, colour->green, colour->blue};
    glColor3fv(rgb);
    return true;
}

GLenum PrimitiveOf(OutlineJoin join) {
    switch (join) {
        case OutlineJoin::Pairs:
            return GL_LINES;
        case OutlineJoin::Quads:
            return GL_QUADS;
        case OutlineJoin::Loop:
            return GL_LINE_LOOP;
        case OutlineJoin::Strip:
            return GL_LINE_STRIP;
    }
    return GL_LINES;
}

std::int32_t CountOf(const DrawingStore& store, ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Line:
            return store.lineCount();
        case ShapeKind::Rectangle:
            return store.rectCount();
        case ShapeKind::Polyline:
            return store.polylineCount();
        case ShapeKind::Circle:
            return store.circleCount();
    }
    return 0;
}

// `index` must lie from 0 up to, but not including, CountOf(store, kind).
OutlineShape OutlineOf(const DrawingStore& store, ShapeKind kind, std::int32_t index) {
    switch (kind) {
        case ShapeKind::Line: {
            const LineShape& line = store.lines[index];
            return {PrimitiveOf(OutlineJoin::Pairs), line.colour, VerticesOf(OutlineOfLine(line.start, line.end))};
        }
        case ShapeKind::Rectangle: {
            const RectShape& rect = store.rects[index];
            return {PrimitiveOf(OutlineJoin::Quads), rect.colour, VerticesOf(OutlineOfRectangle(rect.corner, rect.oppositeCorner))};
        }
        case ShapeKind::Polyline: {
            const PolylineShape& polyline = store.polylines[index];
            // A negative count is taken as 0 before the conversion, since -1 as a std::size_t
            // would be an enormous span length.
            const std::size_t count = polyline.vertexCount > 0 ? static_cast<std::size_t>(polyline.vertexCount) : 0;
            return {PrimitiveOf(JoinOfPolyline(polyline.closed)), polyline.colour,
                    OutlineOfPolyline(std::span<const Point>(polyline.vertices.get(), count))};
        }
        case ShapeKind::Circle: {
            const CircleShape& circle = store.circles[index];
            return {PrimitiveOf(OutlineJoin::Loop), circle.colour, VerticesOf(OutlineOfCircle(circle.centre, circle.radius))};
        }
    }
    // An outline without vertices, which DrawOutlineShape skips.
    return {};
}

std::optional<OutlineShape> PreviewOf(const DrawingStore& store, const ToolState& state) {
    if (!state.drawing || state.currentColour == nullptr) return std::nullopt;
    const Point& start = state.startPoint;
    const Point& pointer = state.currentPoint;
    OutlineShape preview;
    preview.colour = state.currentColour;
    switch (state.mode) {
        case ModeLine:
            preview.primitive = PrimitiveOf(OutlineJoin::Pairs);
            preview.vertices = VerticesOf(OutlineOfLine(start, pointer));
            break;
        case ModeRectangle:
            preview.primitive = PrimitiveOf(OutlineJoin::Quads);
            preview.vertices = VerticesOf(OutlineOfRectangle(start, pointer));
            break;
        case ModeCircle:
            preview.primitive = PrimitiveOf(OutlineJoin::Loop);
            preview.vertices = VerticesOf(OutlineOfCircle(start, CircleRadius(start, pointer)));
            break;
        case ModeLineLoop:
        case ModeLineStrip:
            // The pending vertices, then the pointer.
            preview.primitive = PrimitiveOf(JoinOfPolyline(state.mode == ModeLineLoop));
            // This is a copy, so adding the pointer leaves the store's pending vertices alone.
            // With A and B pending and the pointer at P, a strip shows A-B and B-P, and a loop
            // also P-A.
            preview.vertices = OutlineOfPolyline(store.pending);
            preview.vertices.push_back(OutlineVertexOf(pointer));
            break;
        case ModeNone:
            return std::nullopt;
    }
    return preview;
}

void DrawOutlineShape(const OutlineShape& shape) {
    // The emptiness test comes first, so the OpenGL colour changes only when something will be
    // drawn.
    if (shape.vertices.empty() || !UseColour(shape.colour)) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    // OpenGL reads these vertices from the vector during glDrawArrays, so `shape` need only live
    // until that call returns.
    glVertexPointer(2, GL_FLOAT, sizeof(OutlineVertex), shape.vertices.data());
    glDrawArrays(shape.primitive, 0, static_cast<GLsizei>(shape.vertices.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawPreview(const DrawingStore& store, const ToolState& state) {
    if (const std::optional<OutlineShape> preview = PreviewOf(store, state)) DrawOutlineShape(*preview);
}

void DrawScene(const DrawingStore& store, const ToolState& state) {
    // Neither ShapeArrays nor DrawPreview sets the polygon mode, so it has to be in force before
    // both.
    UseOutlinePolygons();
    // Being local, the arrays are built from the entire history on each call, so the cost grows
    // with the drawing; SceneRefresh keeps its own between ticks instead.
    ShapeArrays arrays;
    arrays.Follow(store);
    for (const ShapeKind kind : kShapeKinds) arrays.Draw(kind, 0);
    DrawPreview(store, state);
}
