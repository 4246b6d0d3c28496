#include "view/scene_drawing.h"

#include <GL/gl.h>

#include "model/circle_radius.h"
#include "view/circle_outline.h"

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

// The loop or strip in progress: its pending vertices, then the pointer.
void DrawPendingPolyline(GLenum primitive, const DrawingStore& store, const Point& pointer) {
    glBegin(primitive);
    for (const Point& vertex : store.pending) Vertex(vertex);
    Vertex(pointer);
    glEnd();
}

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

void DrawPreview(const DrawingStore& store, const ToolState& state) {
    if (!state.drawing || !SetColour(state.currentColour)) return;
    const Point& start = state.startPoint;
    const Point& pointer = state.currentPoint;
    switch (state.mode) {
        case ModeLine:
            DrawSegment(start, pointer);
            break;
        case ModeRectangle:
            DrawRectangle(start, pointer);
            break;
        case ModeCircle:
            DrawCircle(start, CircleRadius(start, pointer));
            break;
        case ModeLineLoop:
            DrawPendingPolyline(GL_LINE_LOOP, store, pointer);
            break;
        case ModeLineStrip:
            DrawPendingPolyline(GL_LINE_STRIP, store, pointer);
            break;
        case ModeNone:
            break;
    }
}

void DrawScene(const DrawingStore& store, const ToolState& state) {
    UseOutlinePolygons();
    DrawCommittedShapes(store);
    DrawPreview(store, state);
}
