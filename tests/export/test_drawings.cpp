#include "tests/export/test_drawings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

Point At(float x, float y) { return Point{x, y, 1.0f, 0.0f}; }

void AddLine(DrawingStore& store, const PaletteColour& colour, Point start, Point end) {
    store.lines.push_back(LineShape{start, end, &colour});
}

void AddRect(DrawingStore& store, const PaletteColour& colour, Point corner, Point opposite) {
    store.rects.push_back(RectShape{corner, opposite, &colour});
}

void AddPolyline(DrawingStore& store, const PaletteColour& colour, bool closed,
                 std::initializer_list<Point> vertices) {
    PolylineShape polyline;
    polyline.vertices = std::make_unique<Point[]>(vertices.size());
    std::copy(vertices.begin(), vertices.end(), polyline.vertices.get());
    polyline.vertexCount = static_cast<std::int32_t>(vertices.size());
    polyline.colour = &colour;
    polyline.closed = closed;
    store.polylines.push_back(std::move(polyline));
}

void AddCircle(DrawingStore& store, const PaletteColour& colour, Point centre, float radius) {
    store.circles.push_back(CircleShape{centre, &colour, radius});
}

DrawingStore WorkedExampleStore() {
    DrawingStore store;
    AddLine(store, White, At(0.25f, 0.5f), At(0.75f, 0.3f));
    AddPolyline(store, Green, false, {At(0.1f, 0.1f), At(0.5f, 0.9f), At(0.9f, 0.1f)});
    AddCircle(store, Red, At(0.5f, 0.5f), 0.2f);
    return store;
}

std::string FixtureBytes(const std::string& name) {
    return FileBytes(std::string(SCRIVEL_EXPORT_FIXTURES) + "/" + name);
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
