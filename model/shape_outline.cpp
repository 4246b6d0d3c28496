/*
 * Turns each shape's defining points into the vertices that draw it, dropping z and w and leaving
 * circles to ComputeCircleOutline.
 */
#include "model/shape_outline.h"

OutlineVertex OutlineVertexOf(const Point& point) { return {point.x, point.y}; }

LineOutline OutlineOfLine(const Point& start, const Point& end) {
    return {OutlineVertexOf(start), OutlineVertexOf(end)};
}

RectangleOutline OutlineOfRectangle(const Point& corner, const Point& opposite) {
    // Neighbouring corners differ in one coordinate, so the edges follow the axes: (0.1, 0.2) and
    // (0.5, 0.6) give (0.1, 0.2), (0.5, 0.2), (0.5, 0.6), (0.1, 0.6).
    return {OutlineVertex{corner.x, corner.y}, OutlineVertex{opposite.x, corner.y},
            OutlineVertex{opposite.x, opposite.y}, OutlineVertex{corner.x, opposite.y}};
}

std::vector<OutlineVertex> OutlineOfPolyline(std::span<const Point> vertices) {
    std::vector<OutlineVertex> outline;
    outline.reserve(vertices.size());
    for (const Point& vertex : vertices) outline.push_back(OutlineVertexOf(vertex));
    return outline;
}

OutlineJoin JoinOfPolyline(bool closed) { return closed ? OutlineJoin::Loop : OutlineJoin::Strip; }

CircleOutline OutlineOfCircle(const Point& centre, float radius) {
    return ComputeCircleOutline(centre.x, centre.y, radius);
}
