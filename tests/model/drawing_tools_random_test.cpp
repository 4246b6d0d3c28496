/*
 * Drives DrawingTools through a long pseudo-random run and checks that what is committed stays as
 * it was. The test keeps its own copy of the committed shapes; after an operation the store is
 * compared with that copy, and then CatchUp adds whatever the operation committed. That order
 * matters: catching up first would compare new shapes with themselves. The run uses no undo and no
 * Reset, so the lists may only grow, and both helpers rely on that when they index the store.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "model/drawing_tools.h"

namespace {

// A copy of everything a committed shape holds, to check it never changes.
struct CommittedCopy {
    std::vector<LineShape> lines;
    std::vector<RectShape> rects;
    // The vertices are copied out by value, because the store's polylines reach theirs through a
    // pointer and a change behind that pointer must show up here.
    std::vector<std::vector<Point>> polylineVertices;
    // Colour and closed flag of the polyline at the same index in polylineVertices; CatchUp
    // appends to both together.
    std::vector<std::pair<const PaletteColour*, bool>> polylineAttributes;
    std::vector<CircleShape> circles;
};

// Compares the bytes of all the fields, so it is stricter than == on floats: 0.0 and -0.0 count as
// different.
bool SamePoint(const Point& a, const Point& b) { return std::memcmp(&a, &b, sizeof(Point)) == 0; }

// Looks at the shapes in `before` alone and ignores newer ones in the store. The store's lists
// must be at least as long, which the caller checks first. A failed ASSERT leaves just this
// function, so the caller has to ask HasFatalFailure afterwards.
void ExpectUnchanged(const CommittedCopy& before, const DrawingStore& store) {
    for (std::size_t i = 0; i < before.lines.size(); ++i) {
        ASSERT_TRUE(SamePoint(store.lines[i].start, before.lines[i].start));
        ASSERT_TRUE(SamePoint(store.lines[i].end, before.lines[i].end));
        ASSERT_EQ(store.lines[i].colour, before.lines[i].colour);
    }
    for (std::size_t i = 0; i < before.rects.size(); ++i) {
        ASSERT_TRUE(SamePoint(store.rects[i].corner, before.rects[i].corner));
        ASSERT_TRUE(SamePoint(store.rects[i].oppositeCorner, before.rects[i].oppositeCorner));
        ASSERT_EQ(store.rects[i].colour, before.rects[i].colour);
    }
    for (std::size_t i = 0; i < before.polylineVertices.size(); ++i) {
        const PolylineShape& polyline = store.polylines[i];
        // The count is compared before the vertices, so that the loop below cannot index past the
        // copied ones.
        ASSERT_EQ(static_cast<std::size_t>(polyline.vertexCount), before.polylineVertices[i].size());
        for (std::int32_t v = 0; v < polyline.vertexCount; ++v) {
            ASSERT_TRUE(SamePoint(polyline.vertices[v], before.polylineVertices[i][v]));
        }
        ASSERT_EQ(polyline.colour, before.polylineAttributes[i].first);
        ASSERT_EQ(polyline.closed, before.polylineAttributes[i].second);
    }
    for (std::size_t i = 0; i < before.circles.size(); ++i) {
        ASSERT_TRUE(SamePoint(store.circles[i].centre, before.circles[i].centre));
        ASSERT_EQ(store.circles[i].radius, before.circles[i].radius);
        ASSERT_EQ(store.circles[i].colour, before.circles[i].colour);
    }
}

// Appends to `copy` whatever the store committed since the copy was last brought up to date.
void CatchUp(CommittedCopy& copy, const DrawingStore& store) {
    copy.lines.insert(copy.lines.end(), store.lines.begin() + copy.lines.size(), store.lines.end());
    copy.rects.insert(copy.rects.end(), store.rects.begin() + copy.rects.size(), store.rects.end());
    for (std::size_t i = copy.polylineVertices.size(); i < store.polylines.size(); ++i) {
        const PolylineShape& polyline = store.polylines[i];
        copy.polylineVertices.emplace_back(polyline.vertices.get(),
                                           polyline.vertices.get() + polyline.vertexCount);
        copy.polylineAttributes.emplace_back(polyline.colour, polyline.closed);
    }
    copy.circles.insert(copy.circles.end(), store.circles.begin() + copy.circles.size(),
                        store.circles.end());
}

// 100,000 random selections, pointer moves and releases; after every step the
// rules that must always hold are checked against the store.
TEST(DrawingToolsRandomRun, KeepsTheStoreConsistent) {
    constexpr const PaletteColour* kEntries[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};
    constexpr DrawMode kSelectableModes[] = {ModeLineLoop, ModeCircle, ModeRectangle, ModeLine,
                                             ModeLineStrip};
    // The fixed seed makes a failing step come up again when the same build is run again.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> operation(0, 9);
    std::uniform_int_distribution<int> pixel(0, 399);
    std::uniform_int_distribution<int> pick(0, 5);

    DrawingTools tools;
    tools.Reset();
    tools.SelectColour(White);
    CommittedCopy copy;

    for (int step = 0; step < 100000; ++step) {
        // Coordinates are multiples of 1/400 from 0 to 0.9975. So coarse a grid lets two points
        // coincide now and then, which brings in shapes of no size.
        const Point point{static_cast<float>(pixel(random)) / 400.0f,
                          static_cast<float>(pixel(random)) / 400.0f, 1.0f, 0.0f};
        // Out of ten values, one selects a tool, one a colour, three move the pointer, three
        // release left and two release right. Tool changes are rare enough for shapes to be
        // finished and common enough to fall in the middle of some.
        const int kind = operation(random);
        if (kind == 0) {
            // `pick` gives 0 to 5 and there are five modes, so 5 wraps to 0 and the line loop
            // comes up twice as often as each other mode.
            tools.SelectMode(kSelectableModes[pick(random) % 5]);
        } else if (kind == 1) {
            tools.SelectColour(*kEntries[pick(random)]);
        } else if (kind <= 4) {
            tools.PointerMovedTo(point);
        } else if (kind <= 7) {
            tools.LeftReleaseAt(point);
        } else {
            tools.RightReleaseAt(point);
        }

        const DrawingStore& store = tools.store();
        const ToolState& state = tools.state();
        // These size checks come before ExpectUnchanged and CatchUp, which would read past the end
        // of a list that had shrunk.
        ASSERT_GE(store.lines.size(), copy.lines.size()) << "step " << step;
        ASSERT_GE(store.rects.size(), copy.rects.size()) << "step " << step;
        ASSERT_GE(store.polylines.size(), copy.polylineVertices.size()) << "step " << step;
        ASSERT_GE(store.circles.size(), copy.circles.size()) << "step " << step;
        ExpectUnchanged(copy, store);
        if (testing::Test::HasFatalFailure()) FAIL() << "a committed shape changed at step " << step;
        CatchUp(copy, store);

        // Pending vertices belong to a shape in progress, so none may be left over once drawing
        // has stopped.
        if (!state.drawing) {
            ASSERT_EQ(store.pendingCount(), 0) << "step " << step;
        }
        if (state.mode == ModeNone) {
            ASSERT_FALSE(state.drawing) << "step " << step;
        }
        ASSERT_TRUE(IsPaletteEntry(state.currentColour)) << "step " << step;
    }

    const DrawingStore& store = tools.store();
    for (const LineShape& line : store.lines) ASSERT_TRUE(IsPaletteEntry(line.colour));
    for (const RectShape& rect : store.rects) ASSERT_TRUE(IsPaletteEntry(rect.colour));
    for (const PolylineShape& polyline : store.polylines) {
        ASSERT_TRUE(IsPaletteEntry(polyline.colour));
        // A single vertex is possible: a line started and then finished with a loop or strip tool
        // gets the right release alone.
        ASSERT_GE(polyline.vertexCount, 1);
    }
    for (const CircleShape& circle : store.circles) {
        ASSERT_TRUE(IsPaletteEntry(circle.colour));
        // The radius is 0 when both releases fall on the same pixel.
        ASSERT_GE(circle.radius, 0.0f);
    }
    // The run must have exercised every kind well past the starting room.
    EXPECT_GT(store.lineCount(), kListCapacity);
    EXPECT_GT(store.polylineCount(), kListCapacity);
    EXPECT_GT(store.circleCount(), kListCapacity);
}

}  // namespace
