/*
 * Draws scenes in a real OpenGL window and checks the pixels read back. The fixture feeds
 * DrawingTools pointer events: Commit finishes a shape, StartPreview leaves one in progress, and
 * Draw turns the result into a frame. Tests compare it with expected colours or with the set of
 * lit pixels, and where they loop over that set they often check first that it is not empty, since
 * such a loop would pass. Coordinates such as 0.505 fall on pixel centres in the 100-pixel view:
 * 50.5 is the middle of pixel 50.
 */
#include "view/scene_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/drawing_history.h"
#include "model/palette.h"
#include "tests/view/gl_test_window.h"
#include "tests/view/scene_picture.h"

namespace {

// A 100 x 100 view: drawing point (x, y) lands in pixel (100 x, 100 y).
class ScenePicture : public testing::Test {
protected:
    static constexpr int kSize = 100;
    GlTestWindow window{kSize, kSize};
    DrawingTools tools;

    ScenePicture() { tools.SelectColour(White); }

    Frame Draw() { return DrawPlainFrame(window, tools); }

    // Every point but the last is a left release; the last is a right release, which ends the
    // shape. points must not be empty, since back() is called on it. The mode and colour stay
    // selected afterwards.
    void Commit(DrawMode mode, const PaletteColour& colour, std::vector<Point> points) {
        tools.SelectMode(mode);
        tools.SelectColour(colour);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) tools.LeftReleaseAt(points[i]);
        tools.RightReleaseAt(points.back());
    }

    // Sends no right release, so the shape stays in progress and its preview ends at the pointer.
    void StartPreview(DrawMode mode, const PaletteColour& colour, std::vector<Point> placed,
                      Point pointer) {
        tools.SelectMode(mode);
        tools.SelectColour(colour);
        for (const Point& point : placed) tools.LeftReleaseAt(point);
        tools.PointerMovedTo(pointer);
    }
};

TEST_F(ScenePicture, EmptyStoreIsAllBlack) {
    tools.PointerMovedTo(At(0.5f, 0.5f));
    const Frame frame = Draw();
    EXPECT_TRUE(LitPixels(frame).empty());
}

// Which shape shows where shapes share pixels. Every shape below runs along
// the row y = 0.505, so each pair shares pixels there.
enum class Kind { Line, Rectangle, Loop, Strip, Circle, Preview };

std::string NameOf(Kind kind) {
    switch (kind) {
        case Kind::Line: return "Line";
        case Kind::Rectangle: return "Rectangle";
        case Kind::Loop: return "Loop";
        case Kind::Strip: return "Strip";
        case Kind::Circle: return "Circle";
        case Kind::Preview: return "Preview";
    }
    return "?";
}

class KindOrder : public ScenePicture,
                  public testing::WithParamInterface<std::pair<Kind, Kind>> {
protected:
    // The row is 50.5 in pixels, the centre of row 50, so a small rounding error does not move a
    // shape to the next row. The rectangle has its lower edge there, the loop its first edge, the
    // strip its second segment, and the circle, centred 0.3 above, its lowest point.
    void Add(Kind kind, const PaletteColour& colour) {
        const float row = 0.505f;
        switch (kind) {
            case Kind::Line:
                Commit(ModeLine, colour, {At(0.1f, row), At(0.9f, row)});
                break;
            case Kind::Rectangle:
                Commit(ModeRectangle, colour, {At(0.3f, row), At(0.7f, 0.8f)});
                break;
            case Kind::Loop:
                Commit(ModeLineLoop, colour, {At(0.2f, row), At(0.8f, row), At(0.5f, 0.2f)});
                break;
            case Kind::Strip:
                Commit(ModeLineStrip, colour, {At(0.5f, 0.9f), At(0.4f, row), At(0.85f, row)});
                break;
            case Kind::Circle:
                Commit(ModeCircle, colour, {At(0.5f, 0.805f), At(0.5f, row)});
                break;
            case Kind::Preview:
                StartPreview(ModeLine, colour, {At(0.15f, row)}, At(0.85f, row));
                break;
        }
    }

    // Resets the tools before drawing but not after, so the shape is still there when this
    // returns.
    PixelSet Alone(Kind kind) {
        tools.Reset();
        Add(kind, White);
        return LitPixels(Draw());
    }
};

// The upper kind is committed first, so a picture in commit order would show
// the lower one.
TEST_P(KindOrder, UpperKindCoversLowerKindWhateverTheCommitOrder) {
    const auto [lower, upper] = GetParam();
    PixelSet shared;
    const PixelSet lowerPixels = Alone(lower);
    const PixelSet upperPixels = Alone(upper);
    std::set_intersection(lowerPixels.begin(), lowerPixels.end(), upperPixels.begin(),
                          upperPixels.end(), std::inserter(shared, shared.end()));
    ASSERT_GE(shared.size(), 3u) << "the two shapes must share pixels for this test to mean anything";

    tools.Reset();
    // The preview cannot go first like the other upper kinds: it is unfinished, and the lower
    // shape's mode change and releases would then act on it.
    if (upper == Kind::Preview) {
        Add(lower, Red);
        Add(upper, Green);
    } else {
        Add(upper, Green);
        Add(lower, Red);
    }
    const Frame frame = Draw();
    for (const auto& [x, y] : shared) {
        EXPECT_TRUE(Shows(frame.At(x, y), Green)) << "at (" << x << ", " << y << ")";
    }
}

// Each pair is the lower kind, then the upper. Loop and Strip are not paired with each other, as
// the reference drawing keeps both in one list of polylines and neither lies under the other by
// kind.
INSTANTIATE_TEST_SUITE_P(
    Pairs, KindOrder,
    testing::Values(std::pair{Kind::Line, Kind::Rectangle}, std::pair{Kind::Rectangle, Kind::Loop},
                    std::pair{Kind::Rectangle, Kind::Strip}, std::pair{Kind::Line, Kind::Loop},
                    std::pair{Kind::Line, Kind::Circle}, std::pair{Kind::Rectangle, Kind::Circle},
                    std::pair{Kind::Loop, Kind::Circle}, std::pair{Kind::Strip, Kind::Circle},
                    std::pair{Kind::Line, Kind::Preview}, std::pair{Kind::Rectangle, Kind::Preview},
                    std::pair{Kind::Strip, Kind::Preview}, std::pair{Kind::Circle, Kind::Preview}),
    [](const auto& info) { return NameOf(info.param.first) + "Under" + NameOf(info.param.second); });

class WithinKind : public KindOrder {};

TEST_P(WithinKind, LaterShapeCoversEarlierOne) {
    const Kind kind = GetParam().first;
    Add(kind, Red);
    Add(kind, Green);
    // Both shapes have the same points, so the lit pixels are those of either one; a red pixel
    // among them means the earlier shape came through.
    const PixelSet lit = LitPixels(Draw());
    ASSERT_FALSE(lit.empty());
    const Frame frame = Draw();
    for (const auto& [x, y] : lit) {
        ASSERT_TRUE(Shows(frame.At(x, y), Green)) << "at (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WithinKind,
                         testing::Values(std::pair{Kind::Line, Kind::Line},
                                         std::pair{Kind::Rectangle, Kind::Rectangle},
                                         std::pair{Kind::Loop, Kind::Strip},
                                         std::pair{Kind::Circle, Kind::Circle}),
                         [](const auto& info) { return NameOf(info.param.first); });

TEST_F(ScenePicture, RectangleIsAnOutlineCommittedOrPreviewed) {
    Commit(ModeRectangle, Red, {At(0.105f, 0.105f), At(0.405f, 0.405f)});
    StartPreview(ModeRectangle, Green, {At(0.505f, 0.505f)}, At(0.905f, 0.905f));
    const Frame frame = Draw();
    struct Check {
        int x, y;
        const PaletteColour* colour;  // null: black
    };
    // The corners fall in pixels 10 and 40 for the committed rectangle, 50 and 90 for the preview.
    // Each row probes the four edges away from the corners, then a point inside, which must be
    // black.
    const Check checks[] = {
        {25, 10, &Red},   {10, 25, &Red},   {40, 25, &Red},   {25, 40, &Red},   {25, 25, nullptr},
        {70, 50, &Green}, {50, 70, &Green}, {90, 70, &Green}, {70, 90, &Green}, {70, 70, nullptr},
    };
    for (const Check& check : checks) {
        const Rgb pixel = frame.At(check.x, check.y);
        EXPECT_TRUE(check.colour ? Shows(pixel, *check.colour) : IsBlack(pixel))
            << "at (" << check.x << ", " << check.y << ")";
    }
    // The edges are 30 and 40 pixels long, so the outlines need about 120 + 160, and 16 to spare
    // makes 296. Filled rectangles would light about 2500.
    EXPECT_LT(LitPixels(frame).size(), 4u * 30 + 4u * 40 + 16) << "only the edges are lit";
}

struct NamedColour {
    const char* name;
    const PaletteColour* colour;
};

class PaletteColours : public ScenePicture, public testing::WithParamInterface<NamedColour> {};

TEST_P(PaletteColours, ArriveAsTheirRgb) {
    const PaletteColour& colour = *GetParam().colour;
    Commit(ModeLine, colour, {At(0.1f, 0.505f), At(0.9f, 0.505f)});
    const PixelSet lit = LitPixels(Draw());
    ASSERT_FALSE(lit.empty());
    const Frame frame = Draw();
    for (const auto& [x, y] : lit) {
        ASSERT_TRUE(Shows(frame.At(x, y), colour)) << "at (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Six, PaletteColours,
                         testing::Values(NamedColour{"Red", &Red}, NamedColour{"Green", &Green},
                                         NamedColour{"Blue", &Blue}, NamedColour{"White", &White},
                                         NamedColour{"Orange", &Orange}, NamedColour{"Yellow", &Yellow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenePictureNonSquare, CircleIsAnEllipseWithHalfAxesRadiusTimesWidthAndHeight) {
    const int width = 160, height = 100;
    GlTestWindow window(width, height);
    DrawingStore store;
    CommitShape(store, CircleShape{At(0.5f, 0.5f), &White, 0.25f});
    const PixelSet lit = LitPixels(DrawPlainFrame(window, store, ToolState{}));
    ASSERT_FALSE(lit.empty());
    int left = width, right = -1, bottom = height, top = -1;
    for (const auto& [x, y] : lit) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // The outline runs through pixel edges 80 +- 40 across and 50 +- 25 down;
    // the lit pixels reach to within a pixel of them.
    EXPECT_NEAR(left, 40, 1);
    // The right end is at 0.75 x 160 = 120, the edge between pixels 119 and 120, so the last pixel
    // inside is 119; likewise 75 gives 74 at the top.
    EXPECT_NEAR(right, 119, 1);
    EXPECT_NEAR(bottom, 25, 1);
    EXPECT_NEAR(top, 74, 1);
}

class PendingPreview : public ScenePicture, public testing::WithParamInterface<DrawMode> {};

// Switching tools mid-shape drops the pending vertices and keeps the shape in
// progress: the preview is the pointer alone.
TEST_P(PendingPreview, WithNoPendingVertexShowsNothing) {
    // A line is started first because placing a point in the tested mode would leave a pending
    // vertex.
    StartPreview(ModeLine, Yellow, {At(0.2f, 0.2f)}, At(0.7f, 0.6f));
    tools.SelectMode(GetParam());
    ASSERT_TRUE(tools.state().drawing);
    ASSERT_EQ(tools.store().pendingCount(), 0);
    EXPECT_TRUE(LitPixels(Draw()).empty());
}

TEST_P(PendingPreview, WithOnePendingVertexShowsTheSegmentToThePointer) {
    StartPreview(GetParam(), Orange, {At(0.105f, 0.205f)}, At(0.805f, 0.205f));
    const Frame frame = Draw();
    const PixelSet lit = LitPixels(frame);
    // The ends land in pixels 10 and 80; two pixels at each end go unchecked, since a line's end
    // pixels may or may not be lit. In loop mode the closing segment runs back over the same row.
    for (int x = 12; x <= 78; ++x) {
        EXPECT_TRUE(Shows(frame.At(x, 20), Orange)) << "at x " << x;
    }
    for (const auto& [x, y] : lit) EXPECT_EQ(y, 20) << "stray pixel at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(LoopAndStrip, PendingPreview, testing::Values(ModeLineLoop, ModeLineStrip),
                         [](const auto& info) {
                             return std::string(info.param == ModeLineLoop ? "Loop" : "Strip");
                         });

// With the pointer on the centre the radius is 0 and the whole outline falls on one point. One lit
// pixel and none both pass, as OpenGL need not light a line of no length.
TEST_F(ScenePicture, CirclePreviewWithPointerOnCentreDrawsNothingBeyondTheCentre) {
    StartPreview(ModeCircle, White, {At(0.505f, 0.505f)}, At(0.505f, 0.505f));
    for (const auto& [x, y] : LitPixels(Draw())) {
        EXPECT_TRUE(x == 50 && y == 50) << "lit pixel at (" << x << ", " << y << ")";
    }
}

TEST_F(ScenePicture, ColourChangeMidShapeRecoloursOnlyThePreview) {
    Commit(ModeLine, Red, {At(0.1f, 0.205f), At(0.9f, 0.205f)});
    StartPreview(ModeLine, Red, {At(0.1f, 0.705f)}, At(0.9f, 0.705f));
    // A committed shape carries its own colour, while the preview takes the colour selected when
    // it is drawn, so only the upper line turns blue.
    tools.SelectColour(Blue);
    const Frame frame = Draw();
    EXPECT_TRUE(Shows(frame.At(50, 20), Red));
    EXPECT_TRUE(Shows(frame.At(50, 70), Blue));
}

}  // namespace
