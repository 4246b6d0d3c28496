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

void DrawCommittedShapes(const DrawingStore& store) {
    for (const LineShape& line : store.lines) {
        if (SetColour(line.colour)) DrawSegment(line.start, line.end);
    }
    for (const RectShape& rect : store.rects) {
        if (SetColour(rect.colour)) DrawRectangle(rect.corner, rect.oppositeCorner);
    }
    for (const PolylineShape& polyline : store.polylines) {
        if (SetColour(polyline.colour)) DrawPolyline(polyline);
    }
    for (const CircleShape& circle : store.circles) {
        if (SetColour(circle.colour)) DrawCircle(circle.centre, circle.radius);
    }
}

std::optional<PreviewShape> PreviewOf(const DrawingStore& store, const ToolState& state) {
    if (!state.drawing || state.currentColour == nullptr) return std::nullopt;
    const Point& start = state.startPoint;
    const Point& pointer = state.currentPoint;
    PreviewShape preview;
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

void DrawPreviewShape(const PreviewShape& preview) {
    if (!SetColour(preview.colour)) return;
    glBegin(preview.primitive);
    for (const OutlineVertex& vertex : preview.vertices) glVertex2f(vertex.x, vertex.y);
    glEnd();
}

void DrawPreview(const DrawingStore& store, const ToolState& state) {
    if (const std::optional<PreviewShape> preview = PreviewOf(store, state)) DrawPreviewShape(*preview);
}

void DrawScene(const DrawingStore& store, const ToolState& state) {
    UseOutlinePolygons();
    DrawCommittedShapes(store);
    DrawPreview(store, state);
}
