#include "export/dxf_extents.h"

#include <cstdint>

#include "export/dxf_number.h"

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

    // The corners as the file writes them. Rounding is monotonic, so the
    // written value of the least value is the least written value; a tiny
    // negative rounds to -0.0, which does not reach past the sheet's 0.
    FileRectangle box() const {
        return {WrittenValue(box_.minX) + 0.0, WrittenValue(box_.minY) + 0.0, WrittenValue(box_.maxX),
                WrittenValue(box_.maxY)};
    }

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
        const double x = WrittenValue(ScaledToFile(circle.centre.x));
        const double y = WrittenValue(ScaledToFile(circle.centre.y));
        const double radius = WrittenValue(ScaledToFile(circle.radius));
        bounds.Include(x - radius, y - radius);
        bounds.Include(x + radius, y + radius);
    }
    return bounds.box();
}
