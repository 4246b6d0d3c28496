/*
 * Draws the same stored shapes twice, through the arrays and through a plain reference drawing,
 * and expects the same pixels. One test fills a fresh store with seeded random shapes for each
 * case and compares a single frame. The other keeps one ShapeArrays alive while shapes are
 * committed through the tools and the drawing is reset, so anything left over from an earlier step
 * would show up in a later comparison.
 */
#include "view/shape_arrays.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "model/drawing_history.h"
#include "model/palette.h"
#include "tests/view/gl_test_window.h"
#include "tests/view/reference_drawing.h"
#include "tests/view/scene_picture.h"

namespace {

// AddRandomShapes picks from these by index 0 to 5, so its colour range must change along with
// this list.
const PaletteColour* const kPalette[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};

// Committed shapes put straight into a store (committed without the tools), as many of each kind, at
// random places and sizes in random colours, so that shapes of one kind and
// of different colours cross each other everywhere.
struct RandomShapes {
    int perKind;
    unsigned seed;
    // Bounds each x and y step between neighbouring points, and a circle's radius.
    float largest;  // the most a shape reaches across, in drawing units
    bool someWithoutColour;
};

void AddRandomShapes(DrawingStore& store, const RandomShapes& shapes) {
    std::mt19937 random(shapes.seed);
    // Reaches a little past the unit square, so some shapes start outside the view and are cut by
    // its edges.
    std::uniform_real_distribution<float> unit(-0.05f, 1.05f);
    std::uniform_real_distribution<float> step(-shapes.largest, shapes.largest);
    // Both bounds are inclusive: with 6 as the upper one, about one shape in seven gets a null
    // colour.
    std::uniform_int_distribution<int> colourIndex(0, shapes.someWithoutColour ? 6 : 5);
    auto colour = [&]() -> const PaletteColour* {
        const int i = colourIndex(random);
        return i == 6 ? nullptr : kPalette[i];
    };
    auto point = [&] { return At(unit(random), unit(random)); };
    auto nearby = [&](const Point& p) { return At(p.x + step(random), p.y + step(random)); };
    for (int i = 0; i < shapes.perKind; ++i) {
        const Point start = point();
        CommitShape(store, LineShape{start, nearby(start), colour()});
    }
    for (int i = 0; i < shapes.perKind; ++i) {
        const Point corner = point();
        // Steps may be negative, so the second corner can lie on any side of the first.
        CommitShape(store, RectShape{corner, nearby(corner), colour()});
    }
    for (int i = 0; i < shapes.perKind; ++i) {
        // Vertex counts cycle from 1 to 7: i = 0 gives a single point, i = 6 gives seven, i = 7
        // starts again at one.
        const int count = 1 + i % 7;
        PolylineShape polyline;
        polyline.vertices = std::make_unique<Point[]>(static_cast<std::size_t>(count));
        polyline.vertices[0] = point();
        for (int v = 1; v < count; ++v) polyline.vertices[v] = nearby(polyline.vertices[v - 1]);
        polyline.vertexCount = count;
        polyline.colour = colour();
        // Alternating against a cycle of seven gives each vertex count both ways within 14 shapes:
        // one vertex is closed at i = 0 and open at i = 7.
        polyline.closed = i % 2 == 0;
        // The polyline owns its vertices through a unique_ptr, so it has to be moved.
        CommitShape(store, std::move(polyline));
    }
    for (int i = 0; i < shapes.perKind; ++i) {
        // Every fifth circle, from i = 0, has radius zero.
        CommitShape(store, CircleShape{point(), colour(), std::abs(step(random)) * (i % 5 == 0 ? 0.0f : 1.0f)});
    }
}

struct ArraysCase {
    const char* name;
    int width;
    int height;
    RandomShapes shapes;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ArraysCase& c, std::ostream* out) { *out << c.name; }

class ArraysDrawTheReferencePicture : public testing::TestWithParam<ArraysCase> {};

// DrawPlainFrame holds DrawScene, which draws from the arrays, against the
// vertex-by-vertex reference drawing pixel for pixel.
TEST_P(ArraysDrawTheReferencePicture, ForDrawingsWhereShapesCrossEverywhere) {
    const ArraysCase& c = GetParam();
    GlTestWindow window(c.width, c.height);
    DrawingStore store;
    AddRandomShapes(store, c.shapes);
    const Frame frame = DrawPlainFrame(window, store, ToolState{});
    // A 120 x 90 view needs more than 210 lit pixels; two blank pictures would match without
    // proving anything.
    EXPECT_GT(LitPixels(frame).size(), static_cast<std::size_t>(c.width + c.height))
        << "the drawing must cover much of the view for the comparison to mean anything";
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, ArraysDrawTheReferencePicture,
    testing::Values(ArraysCase{"FewLargeShapes", 120, 90, {12, 1, 0.6f, false}},
                    ArraysCase{"ManySmallShapes", 200, 150, {400, 2, 0.08f, false}},
                    ArraysCase{"SomeShapesWithoutColour", 160, 100, {60, 3, 0.3f, true}},
                    ArraysCase{"TallView", 70, 180, {150, 4, 0.2f, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrays follow a store as shapes are committed and start again for
// another drawing: after each change they draw the store's whole picture.
TEST(ShapeArraysFollow, CommitsAndANewDrawingGiveTheStoresPicture) {
    GlTestWindow window(120, 90);
    ShapeArrays arrays;
    DrawingTools tools;
    auto drawFromArrays = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        UseOutlinePolygons();
        // Must precede the draws, which would otherwise show the store as it was at the previous
        // step.
        arrays.Follow(tools.store());
        for (const ShapeKind kind : kShapeKinds) arrays.Draw(kind, 0);
        return window.ReadBackBufferExactly();
    };
    auto reference = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawReferenceScene(tools.store(), ToolState{});
        return window.ReadBackBufferExactly();
    };
    auto commit = [&](DrawMode mode, const PaletteColour& colour, std::vector<Point> points) {
        tools.SelectMode(mode);
        tools.SelectColour(colour);
        // All points but the last go in as left releases and the last as a right release, so a
        // loop of three is two left and one right. The list must not be empty, because back() is
        // taken.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) tools.LeftReleaseAt(points[i]);
        tools.RightReleaseAt(points.back());
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a line", [&] { commit(ModeLine, Red, {At(0.1f, 0.5f), At(0.9f, 0.5f)}); }},
        {"a circle", [&] { commit(ModeCircle, Green, {At(0.5f, 0.5f), At(0.8f, 0.5f)}); }},
        {"a line over the first", [&] { commit(ModeLine, Blue, {At(0.2f, 0.5f), At(0.7f, 0.5f)}); }},
        {"a rectangle and a loop", [&] {
             // Two commits before the next Follow, so the arrays must catch up by more than one
             // shape at once.
             commit(ModeRectangle, White, {At(0.3f, 0.2f), At(0.6f, 0.8f)});
             commit(ModeLineLoop, Orange, {At(0.1f, 0.1f), At(0.9f, 0.2f), At(0.5f, 0.9f)});
         }},
        {"another drawing with as many shapes", [&] {
             // The old and new drawings both hold two lines, a circle, a rectangle and a
             // three-point polyline, so comparing counts alone could not reveal the change.
             tools.Reset();
             commit(ModeLine, Yellow, {At(0.1f, 0.1f), At(0.9f, 0.9f)});
             commit(ModeCircle, Red, {At(0.3f, 0.3f), At(0.3f, 0.5f)});
             commit(ModeLine, Green, {At(0.1f, 0.9f), At(0.9f, 0.1f)});
             commit(ModeRectangle, Blue, {At(0.2f, 0.2f), At(0.4f, 0.4f)});
             commit(ModeLineStrip, White, {At(0.0f, 0.5f), At(0.5f, 0.6f), At(1.0f, 0.4f)});
         }},
        {"another drawing, empty", [&] { tools.Reset(); }},
    };
    for (const auto& [what, act] : steps) {
        act();
        // C++ leaves open which of the two pictures is drawn first; either order works because
        // each clears the buffers before drawing.
        EXPECT_EQ(DescribeDifference(reference(), drawFromArrays()), "") << "after: " << what;
    }
}

}  // namespace
