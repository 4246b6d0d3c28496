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

namespace {

DrawingStore LineLeftAndBelow() {
    DrawingStore store;
    AddLine(store, White, At(-0.5f, -0.25f), At(0.5f, 0.5f));
    return store;
}

// The first corner placed is the upper right one.
DrawingStore RectangleRightAndAbove() {
    DrawingStore store;
    AddRect(store, Orange, At(1.5f, 1.25f), At(0.5f, 0.5f));
    return store;
}

// Its vertices leave the sheet on the left, at the top and on the right, none
// below: the lower left corner of the extents is (-5.000000, 0.000000).
DrawingStore LineLoopOnThreeSides() {
    DrawingStore store;
    AddPolyline(store, Blue, true, {At(-0.1f, 0.5f), At(0.5f, 1.3f), At(1.2f, 0.2f)});
    return store;
}

DrawingStore LineStripBelowOnly() {
    DrawingStore store;
    AddPolyline(store, Yellow, false, {At(0.2f, -0.02f), At(0.8f, 0.4f)});
    return store;
}

// Centre and radius on the sheet, the circle off it on all four sides; the
// stored 0.6 is 0.60000002384..., so 25 - 30.0000011920... is -5.000001.
DrawingStore CircleRadiusAloneLeavesTheSheet() {
    DrawingStore store;
    AddCircle(store, Red, At(0.5f, 0.5f), 0.6f);
    return store;
}

// The circle that showed the fault: centred on the view's top left corner,
// reaching nearly to the opposite one (radius 70.599997 in the file).
DrawingStore CircleOnTheViewsCorner() {
    DrawingStore store;
    AddCircle(store, Green, At(0.0f, 1.0f), 1.412f);
    return store;
}

// One kind per side, each pushing the extents further than the others there,
// with shapes on the sheet in between.
DrawingStore EveryKindOnItsOwnSide() {
    DrawingStore store;
    AddLine(store, Green, At(-0.3f, 0.5f), At(0.4f, 0.6f));
    AddLine(store, White, At(0.2f, 0.2f), At(0.8f, 0.8f));
    AddRect(store, Orange, At(0.3f, 0.7f), At(0.6f, 1.1f));
    AddPolyline(store, Blue, false, {At(0.5f, 0.5f), At(1.4f, 0.5f), At(0.9f, 0.9f)});
    AddCircle(store, Red, At(0.5f, 0.1f), 0.25f);
    AddCircle(store, Yellow, At(0.5f, 0.5f), 0.1f);
    return store;
}

// Shapes that reach exactly to the sheet's edges and no further.
DrawingStore TouchingTheSheetsEdges() {
    DrawingStore store;
    AddLine(store, White, At(0.0f, 0.0f), At(1.0f, 1.0f));
    AddCircle(store, Red, At(0.5f, 0.5f), 0.5f);
    return store;
}

}  // namespace

const BeyondTheSheet kBeyondTheSheet[8] = {
    {"LineLeftAndBelow", LineLeftAndBelow, "beyond_line.dxf"},
    {"RectangleRightAndAbove", RectangleRightAndAbove, "beyond_rectangle.dxf"},
    {"LineLoopOnThreeSides", LineLoopOnThreeSides, "beyond_line_loop.dxf"},
    {"LineStripBelowOnly", LineStripBelowOnly, "beyond_line_strip.dxf"},
    {"CircleRadiusAloneLeavesTheSheet", CircleRadiusAloneLeavesTheSheet, "beyond_circle.dxf"},
    {"CircleOnTheViewsCorner", CircleOnTheViewsCorner, "beyond_circle_on_corner.dxf"},
    {"EveryKindOnItsOwnSide", EveryKindOnItsOwnSide, "beyond_every_kind.dxf"},
    {"TouchingTheSheetsEdges", TouchingTheSheetsEdges, "touching_the_edges.dxf"},
};

std::string FixtureBytes(const std::string& name) {
    return FileBytes(std::string(SCRIVEL_EXPORT_FIXTURES) + "/" + name);
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
