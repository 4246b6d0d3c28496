#pragma once

#include <array>
#include <span>
#include <vector>

#include "model/circle_outline.h"
#include "model/point.h"

// The outline of each kind of shape: the vertices that draw it, in drawing
// order. The picture (committed shapes and the preview), the pixels a shape
// may touch, and the DXF file all take a shape's vertices from here, so they
// cannot disagree. Plain values: no OpenGL, no window.

// How an outline's vertices are joined into segments.
enum class OutlineJoin {
    Pairs,  // vertices 0-1, 2-3, ... are independent segments (a line)
    Quads,  // each four are a quadrilateral's corners, joined round (a rectangle)
    Loop,   // each vertex to the next, and the last back to the first
    Strip,  // each vertex to the next
};

using LineOutline = std::array<OutlineVertex, 2>;
using RectangleOutline = std::array<OutlineVertex, 4>;

// A drawing point's x and y (z and w never reach a picture or a file).
OutlineVertex OutlineVertexOf(const Point& point);

// A line: its start, then its end (OutlineJoin::Pairs).
LineOutline OutlineOfLine(const Point& start, const Point& end);

// A rectangle through two opposite corners, as placed (OutlineJoin::Quads):
// `corner`, then along x to (opposite.x, corner.y), then `opposite`, then
// (corner.x, opposite.y).
RectangleOutline OutlineOfRectangle(const Point& corner, const Point& opposite);

// A line loop or strip: its vertices in order.
std::vector<OutlineVertex> OutlineOfPolyline(std::span<const Point> vertices);
OutlineJoin JoinOfPolyline(bool closed);

// A circle: the closed loop ComputeCircleOutline gives (OutlineJoin::Loop).
CircleOutline OutlineOfCircle(const Point& centre, float radius);
