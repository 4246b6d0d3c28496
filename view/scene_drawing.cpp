#include "view/scene_drawing.h"

#include <GL/gl.h>

#include "model/circle_radius.h"

namespace {

// Makes `colour` the current OpenGL colour. False when there is none.
bool SetColour(const PaletteColour* colour) {
    if (colour == nullptr) return false;
    const GLfloat rgb[3] = {colour->red, colour->green, colour->blue};
    glColor3fv(rgb);
    return true;
}

void Vertex(const Point& point) { glVertex2f(point.x, point.y); }

void DrawSegment(const Point& start, const Point& end) {
    glBegin(GL_LINES);
    Vertex(start);
    Vertex(end);
    glEnd();
}

// A quad; the outline polygon mode makes it a rectangle's outline.
void DrawRectangle(const Point& corner, const Point& opposite) {
    glBegin(GL_QUADS);
    glVertex2f(corner.x, corner.y);
    glVertex2f(opposite.x, corner.y);
    glVertex2f(opposite.x, opposite.y);
    glVertex2f(corner.x, opposite.y);
    glEnd();
}

void DrawCircle(const Point& centre, float radius) {
    const CircleOutline outline = ComputeCircleOutline(centre.x, centre.y, radius);
    glBegin(GL_LINE_LOOP);
    for (const OutlineVertex& vertex : outline) glVertex2f(vertex.x, vertex.y);
    glEnd();
}

void DrawPolyline(const PolylineShape& polyline) {
    glBegin(polyline.closed ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (std::int32_t i = 0; i < polyline.vertexCount; ++i) Vertex(polyline.vertices[i]);
    glEnd();
}

OutlineVertex XY(const Point& point) { return {point.x, point.y}; }

}  // namespace

void UseOutlinePolygons() { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }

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

void DrawCommittedShapes(const DrawingStore& store, ShapeKind kind, std::int32_t first) {
    const std::int32_t count = CountOf(store, kind);
    for (std::int32_t i = first; i < count; ++i) {
        switch (kind) {
            case ShapeKind::Line:
                if (SetColour(store.lines[i].colour)) DrawSegment(store.lines[i].start, store.lines[i].end);
                break;
            case ShapeKind::Rectangle:
                if (SetColour(store.rects[i].colour)) DrawRectangle(store.rects[i].corner, store.rects[i].oppositeCorner);
                break;
            case ShapeKind::Polyline:
                if (SetColour(store.polylines[i].colour)) DrawPolyline(store.polylines[i]);
                break;
            case ShapeKind::Circle:
                if (SetColour(store.circles[i].colour)) DrawCircle(store.circles[i].centre, store.circles[i].radius);
                break;
        }
    }
}

void DrawCommittedShapes(const DrawingStore& store) {
    for (const ShapeKind kind : kShapeKinds) DrawCommittedShapes(store, kind, 0);
}

OutlineShape OutlineOf(const DrawingStore& store, ShapeKind kind, std::int32_t index) {
    OutlineShape shape;
    switch (kind) {
        case ShapeKind::Line: {
            const LineShape& line = store.lines[index];
            shape = {GL_LINES, line.colour, {XY(line.start), XY(line.end)}};
            break;
        }
        case ShapeKind::Rectangle: {
            const RectShape& rect = store.rects[index];
            const Point& a = rect.corner;
            const Point& b = rect.oppositeCorner;
            shape = {GL_QUADS, rect.colour, {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}};
            break;
        }
        case ShapeKind::Polyline: {
            const PolylineShape& polyline = store.polylines[index];
            shape = {polyline.closed ? GLenum{GL_LINE_LOOP} : GLenum{GL_LINE_STRIP}, polyline.colour, {}};
            for (std::int32_t i = 0; i < polyline.vertexCount; ++i) shape.vertices.push_back(XY(polyline.vertices[i]));
            break;
        }
        case ShapeKind::Circle: {
            const CircleShape& circle = store.circles[index];
            const CircleOutline outline = ComputeCircleOutline(circle.centre.x, circle.centre.y, circle.radius);
            shape = {GL_LINE_LOOP, circle.colour, {outline.begin(), outline.end()}};
            break;
        }
    }
    return shape;
}

std::optional<OutlineShape> PreviewOf(const DrawingStore& store, const ToolState& state) {
    if (!state.drawing || state.currentColour == nullptr) return std::nullopt;
    const Point& start = state.startPoint;
    const Point& pointer = state.currentPoint;
    OutlineShape preview;
    preview.colour = state.currentColour;
    switch (state.mode) {
        case ModeLine:
            preview.primitive = GL_LINES;
            preview.vertices = {XY(start), XY(pointer)};
            break;
        case ModeRectangle:
            preview.primitive = GL_QUADS;
            preview.vertices = {{start.x, start.y}, {pointer.x, start.y}, {pointer.x, pointer.y},
                                {start.x, pointer.y}};
            break;
        case ModeCircle: {
            const CircleOutline outline = ComputeCircleOutline(start.x, start.y, CircleRadius(start, pointer));
            preview.primitive = GL_LINE_LOOP;
            preview.vertices.assign(outline.begin(), outline.end());
            break;
        }
        case ModeLineLoop:
        case ModeLineStrip:
            // The pending vertices, then the pointer.
            preview.primitive = state.mode == ModeLineLoop ? GL_LINE_LOOP : GL_LINE_STRIP;
            for (const Point& vertex : store.pending) preview.vertices.push_back(XY(vertex));
            preview.vertices.push_back(XY(pointer));
            break;
        case ModeNone:
            return std::nullopt;
    }
    return preview;
}

void DrawOutlineShape(const OutlineShape& shape) {
    if (!SetColour(shape.colour)) return;
    glBegin(shape.primitive);
    for (const OutlineVertex& vertex : shape.vertices) glVertex2f(vertex.x, vertex.y);
    glEnd();
}

void DrawPreview(const DrawingStore& store, const ToolState& state) {
    if (const std::optional<OutlineShape> preview = PreviewOf(store, state)) DrawOutlineShape(*preview);
}

void DrawScene(const DrawingStore& store, const ToolState& state) {
    UseOutlinePolygons();
    DrawCommittedShapes(store);
    DrawPreview(store, state);
}
