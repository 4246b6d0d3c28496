/*
 * Draws a store's committed shapes and then the shape in progress as immediate-mode outlines. Each
 * shape first passes its colour to SetColour and is sent to OpenGL only if it has one. The order
 * of the loops is the stacking order: all vertices lie at z 0, so under GL_LEQUAL later shapes
 * cover earlier ones. Preview runs last and uses the same helpers with the pointer as the moving
 * end.
 */
#include "tests/view/reference_drawing.h"

#include <GL/gl.h>

#include "model/circle_outline.h"
#include "model/circle_radius.h"

namespace {

bool SetColour(const PaletteColour* colour) {
    if (colour == nullptr) return false;
    glColor3f(colour->red, colour->green, colour->blue);
    return true;
}

void Vertex(float x, float y) { glVertex2f(x, y); }
void Vertex(const Point& point) { glVertex2f(point.x, point.y); }

void Segment(const Point& start, const Point& end) {
    glBegin(GL_LINES);
    Vertex(start);
    Vertex(end);
    glEnd();
}

// A quad from `corner` along x first; the outline polygon mode makes it a
// rectangle's outline.
void Rectangle(const Point& corner, const Point& opposite) {
    // The opposite corner may lie on either side; that only reverses the winding, and the polygon
    // mode covers both faces.
    glBegin(GL_QUADS);
    Vertex(corner.x, corner.y);
    Vertex(opposite.x, corner.y);
    Vertex(opposite.x, opposite.y);
    Vertex(corner.x, opposite.y);
    glEnd();
}

void Circle(const Point& centre, float radius) {
    glBegin(GL_LINE_LOOP);
    for (const OutlineVertex& vertex : ComputeCircleOutline(centre.x, centre.y, radius)) Vertex(vertex.x, vertex.y);
    glEnd();
}

// A count of 0 reads nothing from vertices, and with no last point the empty glBegin/glEnd pair
// draws nothing.
void Polyline(GLenum primitive, const Point* vertices, std::size_t count, const Point* last) {
    glBegin(primitive);
    for (std::size_t i = 0; i < count; ++i) Vertex(vertices[i]);
    if (last != nullptr) Vertex(*last);
    glEnd();
}

void Preview(const DrawingStore& store, const ToolState& state) {
    if (!state.drawing || !SetColour(state.currentColour)) return;
    const Point& start = state.startPoint;
    const Point& pointer = state.currentPoint;
    switch (state.mode) {
        case ModeLine:
            Segment(start, pointer);
            break;
        case ModeRectangle:
            Rectangle(start, pointer);
            break;
        case ModeCircle:
            Circle(start, CircleRadius(start, pointer));
            break;
        case ModeLineLoop:
        case ModeLineStrip:
            // With pending A and B and the pointer at P, the strip draws AB and BP; the loop adds
            // PA.
            Polyline(state.mode == ModeLineLoop ? GL_LINE_LOOP : GL_LINE_STRIP, store.pending.data(),
                     store.pending.size(), &pointer);
            break;
        case ModeNone:
            break;
    }
}

}  // namespace

void DrawReferenceScene(const DrawingStore& store, const ToolState& state) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (const LineShape& line : store.lines) {
        if (SetColour(line.colour)) Segment(line.start, line.end);
    }
    for (const RectShape& rect : store.rects) {
        if (SetColour(rect.colour)) Rectangle(rect.corner, rect.oppositeCorner);
    }
    for (const PolylineShape& polyline : store.polylines) {
        if (!SetColour(polyline.colour)) continue;
        // A negative count cast straight to size_t would become huge, so it is taken as 0.
        const std::size_t count = polyline.vertexCount > 0 ? static_cast<std::size_t>(polyline.vertexCount) : 0;
        Polyline(polyline.closed ? GL_LINE_LOOP : GL_LINE_STRIP, polyline.vertices.get(), count, nullptr);
    }
    for (const CircleShape& circle : store.circles) {
        if (SetColour(circle.colour)) Circle(circle.centre, circle.radius);
    }
    Preview(store, state);
}
