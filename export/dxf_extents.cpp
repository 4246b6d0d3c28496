#include "export/dxf_extents.h"

#include <cstdint>

namespace {

class Bounds {
public:
    explicit Bounds(FileRectangle start) : box_(start) {}

    void Include(double x, double y) {
        if (x < box_.minX) box_.minX = x;
        if (x > box_.maxX) box_.maxX = x;
        if (y < box_.minY) box_.minY = y;
        if (y > box_.maxY) box_.maxY = y;
    }
    void Include(const Point& point) { Include(ScaledToFile(point.x), ScaledToFile(point.y)); }

    FileRectangle box() const { return box_; }

private:
    FileRectangle box_;
};

}  // namespace

FileRectangle ExtentsOf(const DrawingStore& store) {
    Bounds bounds(kSheet);
    for (const LineShape& line : store.lines) {
        bounds.Include(line.start);
        bounds.Include(line.end);
    }
    for (const RectShape& rect : store.rects) {
        bounds.Include(rect.corner);
        bounds.Include(rect.oppositeCorner);
    }
    for (const PolylineShape& polyline : store.polylines) {
        for (std::int32_t i = 0; i < polyline.vertexCount; ++i) bounds.Include(polyline.vertices[i]);
    }
    for (const CircleShape& circle : store.circles) {
        const double x = ScaledToFile(circle.centre.x);
        const double y = ScaledToFile(circle.centre.y);
        const double radius = ScaledToFile(circle.radius);
        bounds.Include(x - radius, y - radius);
        bounds.Include(x + radius, y + radius);
    }
    return bounds.box();
}
