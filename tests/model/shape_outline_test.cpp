/*
 * Checks which vertices, in which order, make up the outlines of rectangles, lines, polylines and
 * circles. Every outline is reduced to its x and y pairs by one helper and compared exactly,
 * without tolerance, so the outline code must pass coordinates through unrounded. Rectangles and
 * polylines run from case tables, while the line and the circle have one test each.
 */
#include "model/shape_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Point At(float x, float y, float z = 0.0f, float w = 0.0f) { return Point{x, y, z, w}; }

// Taking a span lets outlines of different container types share this helper. The pairs are
// copies, so a temporary outline may be passed in directly.
std::vector<std::pair<float, float>> XY(std::span<const OutlineVertex> vertices) {
    std::vector<std::pair<float, float>> xy;
    for (const OutlineVertex& vertex : vertices) xy.emplace_back(vertex.x, vertex.y);
    return xy;
}

struct RectangleCase {
    const char* name;
    Point corner;
    Point opposite;
    std::vector<std::pair<float, float>> expected;
};

class RectangleOutlineTest : public testing::TestWithParam<RectangleCase> {};

// From the first corner placed, along x first, whichever way the second lies;
// z and w of the points play no part.
TEST_P(RectangleOutlineTest, GoesFromTheFirstCornerAlongXFirst) {
    const RectangleCase& c = GetParam();
    const RectangleOutline outline = OutlineOfRectangle(c.corner, c.opposite);
    EXPECT_EQ(XY(outline), c.expected);
}

// The second vertex takes its x from the opposite corner and its y from the first: DownLeft goes
// from (0.7, 0.9) to (0.1, 0.9) before reaching (0.1, 0.2). Flat and OnePoint still give four
// vertices, with repeats instead of a shorter outline.
INSTANTIATE_TEST_SUITE_P(
    Placements, RectangleOutlineTest,
    testing::Values(
        RectangleCase{"UpRight", At(0.1f, 0.2f), At(0.7f, 0.9f), {{0.1f, 0.2f}, {0.7f, 0.2f}, {0.7f, 0.9f}, {0.1f, 0.9f}}},
        RectangleCase{"DownLeft", At(0.7f, 0.9f), At(0.1f, 0.2f), {{0.7f, 0.9f}, {0.1f, 0.9f}, {0.1f, 0.2f}, {0.7f, 0.2f}}},
        RectangleCase{"DownRight", At(0.1f, 0.9f), At(0.7f, 0.2f), {{0.1f, 0.9f}, {0.7f, 0.9f}, {0.7f, 0.2f}, {0.1f, 0.2f}}},
        RectangleCase{"BeyondTheSheetWithDepth", At(-2.5f, 3.0f, 1.0f, 7.0f), At(4.0f, -1.0f, 1.0f, 2.0f),
                      {{-2.5f, 3.0f}, {4.0f, 3.0f}, {4.0f, -1.0f}, {-2.5f, -1.0f}}},
        RectangleCase{"Flat", At(0.3f, 0.4f), At(0.6f, 0.4f), {{0.3f, 0.4f}, {0.6f, 0.4f}, {0.6f, 0.4f}, {0.3f, 0.4f}}},
        RectangleCase{"OnePoint", At(0.5f, 0.5f), At(0.5f, 0.5f), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The start has the larger x here, so an outline sorted by coordinate would fail.
TEST(LineOutline, IsTheStartThenTheEnd) {
    EXPECT_EQ(XY(OutlineOfLine(At(0.9f, 0.1f, 1.0f), At(0.2f, 0.8f, 1.0f))),
              (std::vector<std::pair<float, float>>{{0.9f, 0.1f}, {0.2f, 0.8f}}));
}

struct PolylineCase {
    const char* name;
    std::vector<Point> vertices;
    bool closed;
    OutlineJoin join;
};

class PolylineOutlineTest : public testing::TestWithParam<PolylineCase> {};

// The closed flag chooses only the join. Loop's three vertices stay three, with no copy of the
// first added at the end, and Strip remains a strip although its last point equals its first. An
// empty list gives an empty outline.
TEST_P(PolylineOutlineTest, IsItsVerticesInOrderJoinedAsLoopOrStrip) {
    const PolylineCase& c = GetParam();
    std::vector<std::pair<float, float>> expected;
    for (const Point& vertex : c.vertices) expected.emplace_back(vertex.x, vertex.y);
    EXPECT_EQ(XY(OutlineOfPolyline(c.vertices)), expected);
    EXPECT_EQ(JoinOfPolyline(c.closed), c.join);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolylineOutlineTest,
    testing::Values(PolylineCase{"Loop", {At(0.1f, 0.1f), At(0.9f, 0.2f, 1.0f), At(0.5f, 0.9f)}, true, OutlineJoin::Loop},
                    PolylineCase{"Strip", {At(0.1f, 0.1f), At(0.9f, 0.2f), At(0.1f, 0.1f)}, false, OutlineJoin::Strip},
                    PolylineCase{"OneVertex", {At(0.3f, 0.3f)}, true, OutlineJoin::Loop},
                    PolylineCase{"None", {}, false, OutlineJoin::Strip}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected value comes from the same computation the shape code builds on, so this checks that
// centre and radius arrive in the right places and that the centre's z and w change nothing, not
// how round the result is.
TEST(CircleOutline, IsTheCircleOutlineOfItsCentreAndRadius) {
    const CircleOutline outline = OutlineOfCircle(At(0.25f, 0.75f, 1.0f, 3.0f), 0.125f);
    const CircleOutline expected = ComputeCircleOutline(0.25f, 0.75f, 0.125f);
    EXPECT_EQ(XY(outline), XY(expected));
}

}  // namespace
