#include "view/scene_refresh.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/palette.h"
#include "tests/view/gl_test_window.h"
#include "tests/view/reference_drawing.h"
#include "tests/view/scene_picture.h"
#include "view/scene_drawing.h"

namespace {

const PaletteColour* const kPalette[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};

// Whether the system has a window configuration whose swap keeps the back
// buffer: the view draws for a kept back buffer only on such a surface.
bool SwapCanKeepBackBuffer() {
    static const bool offered = GlTestWindow::Offers(SwapMethod::Copy);
    return offered;
}

SwapMethod SwapMethodFor(BackBufferAfterSwap afterSwap) {
    return afterSwap == BackBufferAfterSwap::Kept && SwapCanKeepBackBuffer() ? SwapMethod::Copy : SwapMethod::Any;
}

// Runs refresh ticks as the view does and checks each shown frame against the
// plain picture (clear and DrawReferenceScene), drawn in a window of its own.
class RefreshScript : public testing::TestWithParam<BackBufferAfterSwap> {
public:  // the script steps below act on these
    BackBufferAfterSwap afterSwap = GetParam();
    GlTestWindow window{120, 90, SwapMethodFor(afterSwap)};
    GlTestWindow reference{120, 90};
    DrawingTools tools;
    SceneRefresh refresh{afterSwap};
    ExactFrame shown;  // what the screen shows: the frame drawn last

    RefreshScript() {
        tools.SelectColour(White);
        window.MakeCurrent();
    }

    void SetUp() override {
        if (afterSwap == BackBufferAfterSwap::Kept && !SwapCanKeepBackBuffer()) {
            GTEST_SKIP() << "no window configuration here keeps the back buffer at a swap, so the view never "
                            "draws for one";
        }
    }

    // One tick. Unless the swap keeps it, the back buffer holds nothing worth
    // keeping after a swap, so its colours are overwritten with one no drawing
    // uses before the tick draws. The depth buffer is not swapped: it keeps
    // what the last tick left in it.
    bool Tick() {
        window.MakeCurrent();
        if (afterSwap == BackBufferAfterSwap::Undefined) SpoilBackBuffer();
        const bool drawn = refresh.DrawFrame(tools);
        if (drawn) {
            shown = window.ReadBackBufferExactly();
            window.SwapBuffers();
        }
        return drawn;
    }

    // An expose: what was on screen is gone, and whatever the swap promised,
    // the back buffer is not trusted to hold it either.
    void Expose() {
        window.MakeCurrent();
        SpoilBackBuffer();
        refresh.ScreenLost();
    }

    void SpoilBackBuffer() {
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }

    // The plain picture (clear and the vertex-by-vertex reference drawing) of
    // the tools, in the reference window, read back at the surface's precision.
    ExactFrame PlainPicture() {
        reference.MakeCurrent();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawReferenceScene(tools.store(), tools.state());
        ExactFrame plain = reference.ReadBackBufferExactly();
        window.MakeCurrent();
        return plain;
    }

    void ExpectShownIsPlainPicture(const std::string& step) {
        EXPECT_EQ(DescribeDifference(PlainPicture(), shown), "") << "after: " << step;
    }

    void Resize(int width, int height) {
        reference.MakeCurrent();
        reference.Resize(width, height);
        window.MakeCurrent();
        window.Resize(width, height);
    }

    void SetViewport(int width, int height) {
        reference.MakeCurrent();
        reference.SetViewport(width, height);
        window.MakeCurrent();
        window.SetViewport(width, height);
    }

    // Commits one shape through the tools, first cancelling any in progress.
    void Shape(DrawMode mode, const PaletteColour& colour, std::vector<Point> points) {
        if (tools.state().drawing) {
            tools.SelectMode(ModeLine);
            tools.LeftReleaseAt(points.front());
        }
        tools.SelectMode(mode);
        tools.SelectColour(colour);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) tools.LeftReleaseAt(points[i]);
        tools.RightReleaseAt(points.back());
    }

    // Commits `perKind` shapes of each kind at random places in random colours.
    void AddRandomShapes(int perKind, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> coordinate(0.0f, 1.0f);
        std::uniform_int_distribution<int> colour(0, 5);
        auto point = [&] { return At(coordinate(random), coordinate(random)); };
        for (DrawMode mode : {ModeLine, ModeRectangle, ModeCircle, ModeLineLoop, ModeLineStrip}) {
            for (int i = 0; i < perKind; ++i) {
                tools.SelectMode(mode);
                tools.SelectColour(*kPalette[colour(random)]);
                const int points = (mode == ModeLineLoop || mode == ModeLineStrip) ? 5 : 2;
                for (int p = 0; p + 1 < points; ++p) tools.LeftReleaseAt(point());
                tools.RightReleaseAt(mode == ModeCircle ? At(tools.state().startPoint.x + 0.1f,
                                                             tools.state().startPoint.y)
                                                        : point());
            }
        }
    }
};

struct Step {
    const char* what;
    std::function<void(RefreshScript&)> act;
    bool drawn;  // whether the tick after it draws (true) or leaves the screen as it is
};

TEST_P(RefreshScript, ShownFrameIsAlwaysThePlainPicture) {
    const std::vector<Step> steps = {
        {"the first tick, empty store", [](RefreshScript&) {}, true},
        {"nothing, right after the first", [](RefreshScript&) {}, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"line tool, pointer moves", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLine);
             s.tools.PointerMovedTo(At(0.3f, 0.3f));
         }, true},
        {"line started", [](RefreshScript& s) { s.tools.LeftReleaseAt(At(0.1f, 0.2f)); }, true},
        {"preview moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.8f, 0.7f)); }, true},
        {"preview moves back over its start", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.05f, 0.1f)); }, true},
        {"pointer beyond the view", [](RefreshScript& s) { s.tools.PointerMovedTo(At(1.4f, -0.3f)); }, true},
        {"line committed", [](RefreshScript& s) { s.tools.RightReleaseAt(At(0.9f, 0.6f)); }, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"rectangle committed over the line", [](RefreshScript& s) {
             s.Shape(ModeRectangle, Red, {At(0.2f, 0.1f), At(0.7f, 0.65f)});
         }, true},
        {"circle started", [](RefreshScript& s) {
             s.tools.SelectMode(ModeCircle);
             s.tools.LeftReleaseAt(At(0.5f, 0.5f));
             s.tools.PointerMovedTo(At(0.75f, 0.5f));
         }, true},
        {"colour changed mid-shape", [](RefreshScript& s) { s.tools.SelectColour(Blue); }, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"circle committed", [](RefreshScript& s) { s.tools.RightReleaseAt(At(0.7f, 0.6f)); }, true},
        {"loop with three vertices in progress", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLineLoop);
             s.tools.SelectColour(Green);
             for (const Point& p : {At(0.1f, 0.9f), At(0.5f, 0.1f), At(0.9f, 0.9f)}) s.tools.LeftReleaseAt(p);
             s.tools.PointerMovedTo(At(0.5f, 0.95f));
         }, true},
        {"tool switched mid-shape", [](RefreshScript& s) { s.tools.SelectMode(ModeLineStrip); }, true},
        {"strip committed", [](RefreshScript& s) {
             s.tools.LeftReleaseAt(At(0.05f, 0.5f));
             s.tools.RightReleaseAt(At(0.95f, 0.45f));
         }, true},
        {"Invalidate", [](RefreshScript& s) { s.refresh.Invalidate(); }, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"window grows", [](RefreshScript& s) { s.Resize(150, 100); }, true},
        {"nothing, right after the size change", [](RefreshScript&) {}, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"pointer moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.1f, 0.1f)); }, true},
        {"window becomes tall, rectangle preview", [](RefreshScript& s) {
             s.Resize(80, 120);
             s.tools.SelectMode(ModeRectangle);
             s.tools.LeftReleaseAt(At(0.4f, 0.4f));
             s.tools.PointerMovedTo(At(0.9f, 0.2f));
         }, true},
        {"viewport smaller than the window", [](RefreshScript& s) { s.SetViewport(60, 50); }, true},
        {"preview moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.8f, 0.1f)); }, true},
        {"preview moves again", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.7f, 0.05f)); }, true},
        {"viewport over the window again", [](RefreshScript& s) { s.SetViewport(80, 120); }, true},
        {"many shapes committed", [](RefreshScript& s) { s.AddRandomShapes(40, 7); }, true},
        {"circle preview over them", [](RefreshScript& s) {
             s.tools.SelectMode(ModeCircle);
             s.tools.LeftReleaseAt(At(0.45f, 0.55f));
             s.tools.PointerMovedTo(At(0.6f, 0.7f));
         }, true},
        {"preview moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.2f, 0.9f)); }, true},
        {"circle preview shrinks", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.46f, 0.56f)); }, true},
        {"circle preview on its centre", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.45f, 0.55f)); }, true},
        {"circle preview grows past the view", [](RefreshScript& s) { s.tools.PointerMovedTo(At(1.3f, 0.55f)); }, true},
        {"rectangle preview flips", [](RefreshScript& s) {
             s.tools.SelectMode(ModeRectangle);
             s.tools.PointerMovedTo(At(0.1f, 0.2f));
         }, true},
        {"colour changes", [](RefreshScript& s) { s.tools.SelectColour(Orange); }, true},
        {"preview gone: the shape is cancelled", [](RefreshScript& s) { s.tools.LeftReleaseAt(At(0.3f, 0.3f)); }, true},
        {"pointer moves with nothing in progress", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.6f, 0.6f)); }, true},
        {"a strip in progress", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLineStrip);
             for (const Point& p : {At(0.1f, 0.1f), At(0.9f, 0.15f), At(0.5f, 0.8f)}) s.tools.LeftReleaseAt(p);
             s.tools.PointerMovedTo(At(0.05f, 0.95f));
         }, true},
        {"strip preview moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.95f, 0.9f)); }, true},
        {"strip committed", [](RefreshScript& s) { s.tools.RightReleaseAt(At(0.9f, 0.95f)); }, true},
        {"one more line, under everything", [](RefreshScript& s) {
             s.Shape(ModeLine, Yellow, {At(0.0f, 0.5f), At(1.0f, 0.52f)});
         }, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"expose", [](RefreshScript& s) { s.Expose(); }, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"line preview, then an expose", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLine);
             s.tools.LeftReleaseAt(At(0.9f, 0.1f));
             s.tools.PointerMovedTo(At(0.1f, 0.9f));
             s.Expose();
         }, true},
        {"expose and a commit under everything", [](RefreshScript& s) {
             s.Expose();
             s.tools.RightReleaseAt(At(0.2f, 0.95f));
         }, true},
        {"two exposes and a move", [](RefreshScript& s) {
             s.Expose();
             s.Expose();
             s.tools.PointerMovedTo(At(0.5f, 0.5f));
         }, true},
        {"store emptied and refilled with as many shapes of each kind", [](RefreshScript& s) {
             const DrawingStore& store = s.tools.store();
             const int counts[] = {store.lineCount(), store.rectCount(), store.polylineCount(), store.circleCount()};
             s.tools.Reset();
             const DrawMode modes[] = {ModeLine, ModeRectangle, ModeLineLoop, ModeCircle};
             for (int kind = 0; kind < 4; ++kind) {
                 for (int i = 0; i < counts[kind]; ++i) {
                     const float f = 0.05f + 0.9f * static_cast<float>(i) / static_cast<float>(counts[kind]);
                     const PaletteColour& colour = *kPalette[(i + kind) % 6];
                     if (modes[kind] == ModeLineLoop) {
                         s.Shape(ModeLineLoop, colour, {At(f, 0.1f), At(0.5f, f), At(1.0f - f, 0.9f)});
                     } else if (modes[kind] == ModeCircle) {
                         s.Shape(ModeCircle, colour, {At(f, 0.5f), At(f, 0.5f + 0.3f * f)});
                     } else {
                         s.Shape(modes[kind], colour, {At(f, 0.1f), At(1.0f - f, 0.9f)});
                     }
                 }
             }
             EXPECT_EQ(store.lineCount(), counts[0]);
             EXPECT_EQ(store.circleCount(), counts[3]);
         }, true},
        {"store emptied", [](RefreshScript& s) { s.tools.Reset(); }, true},
        {"nothing", [](RefreshScript&) {}, false},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Tick(), step.drawn) << "after: " << step.what;
        ExpectShownIsPlainPicture(step.what);
    }
}

// Each commit onto a large drawing is drawn into the kept picture alone; the
// shapes of later kinds already there must stay on top of it, and the earlier
// kinds under it.
TEST_P(RefreshScript, CommitsOfEveryKindOntoALargeDrawingKeepThePlainPicture) {
    Resize(160, 120);
    AddRandomShapes(300, 5);
    ASSERT_TRUE(Tick());
    ASSERT_TRUE(Tick());  // the size has settled: this one is kept
    ExpectShownIsPlainPicture("the large drawing");

    const std::vector<Step> commits = {
        {"a diagonal line under everything", [](RefreshScript& s) {
             s.Shape(ModeLine, Yellow, {At(0.0f, 0.0f), At(1.0f, 1.0f)});
         }, true},
        {"a rectangle over the lines, under loops and circles", [](RefreshScript& s) {
             s.Shape(ModeRectangle, Green, {At(0.05f, 0.95f), At(0.95f, 0.05f)});
         }, true},
        {"a loop across the view", [](RefreshScript& s) {
             s.Shape(ModeLineLoop, Red, {At(0.0f, 0.5f), At(0.5f, 1.0f), At(1.0f, 0.5f), At(0.5f, 0.0f)});
         }, true},
        {"a strip across the view", [](RefreshScript& s) {
             s.Shape(ModeLineStrip, Blue, {At(0.0f, 0.1f), At(0.3f, 0.9f), At(0.6f, 0.1f), At(1.0f, 0.9f)});
         }, true},
        {"a circle over everything", [](RefreshScript& s) {
             s.Shape(ModeCircle, Orange, {At(0.5f, 0.5f), At(0.9f, 0.5f)});
         }, true},
        {"a line along the circle's rim", [](RefreshScript& s) {
             s.Shape(ModeLine, White, {At(0.9f, 0.1f), At(0.9f, 0.9f)});
         }, true},
        {"a line with its preview moving first", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLine);
             s.tools.LeftReleaseAt(At(0.1f, 0.9f));
             s.tools.PointerMovedTo(At(0.8f, 0.2f));
         }, true},
        {"the line committed", [](RefreshScript& s) { s.tools.RightReleaseAt(At(0.9f, 0.05f)); }, true},
        {"one of each kind between two ticks, circle first", [](RefreshScript& s) {
             s.Shape(ModeCircle, Red, {At(0.3f, 0.3f), At(0.3f, 0.6f)});
             s.Shape(ModeLineStrip, Green, {At(0.0f, 0.3f), At(1.0f, 0.35f)});
             s.Shape(ModeRectangle, White, {At(0.2f, 0.2f), At(0.4f, 0.8f)});
             s.Shape(ModeLine, Blue, {At(0.0f, 0.6f), At(1.0f, 0.2f)});
         }, true},
        {"a rectangle committed with a circle preview left over it", [](RefreshScript& s) {
             s.Shape(ModeRectangle, Yellow, {At(0.6f, 0.6f), At(0.1f, 0.1f)});
             s.tools.SelectMode(ModeCircle);
             s.tools.LeftReleaseAt(At(0.4f, 0.4f));
             s.tools.PointerMovedTo(At(0.7f, 0.5f));
         }, true},
        {"the circle committed where its preview was", [](RefreshScript& s) {
             s.tools.RightReleaseAt(At(0.7f, 0.5f));
         }, true},
        {"a line reaching far beyond the view", [](RefreshScript& s) {
             s.Shape(ModeLine, Orange, {At(-3.0f, 0.5f), At(4.0f, 0.45f)});
         }, true},
        {"nothing", [](RefreshScript&) {}, false},
    };
    for (const Step& step : commits) {
        step.act(*this);
        EXPECT_EQ(Tick(), step.drawn) << "after: " << step.what;
        ExpectShownIsPlainPicture(step.what);
    }

    // A run of commits, one a tick, with previews, exposes and a shape of
    // many vertices among them: the newest shapes are drawn again over the
    // kept picture each tick until they are copied into it.
    const DrawMode kinds[] = {ModeCircle, ModeLine, ModeLineStrip, ModeRectangle, ModeLineLoop};
    const std::uint64_t commitsBefore = tools.store().generation.commits;
    for (int i = 0; i < 30; ++i) {
        const float f = static_cast<float>(i) / 30.0f;
        const DrawMode mode = kinds[i % 5];
        std::vector<Point> points = {At(f, 0.05f), At(1.0f - f, 0.95f)};
        if (mode == ModeCircle) points = {At(0.2f + 0.6f * f, 0.5f), At(0.5f, 0.5f + 0.2f * f)};
        if (i == 17) {
            for (int v = 0; v < 600; ++v) points.push_back(At(0.5f + 0.45f * std::sin(v * 0.1f), 0.5f + 0.45f * std::cos(v * 0.13f)));
        }
        Shape(mode, *kPalette[i % 6], points);
        if (i % 7 == 3) Expose();
        if (i % 4 == 1) {
            tools.SelectMode(ModeCircle);
            tools.LeftReleaseAt(At(f, 1.0f - f));
            tools.PointerMovedTo(At(0.5f, 0.5f));
        }
        const std::string step = "commit " + std::to_string(i) + " of the run";
        EXPECT_TRUE(Tick()) << step;
        ExpectShownIsPlainPicture(step);
        tools.PointerMovedTo(At(1.0f - f, f));
        EXPECT_TRUE(Tick()) << step << ", pointer moved";
        ExpectShownIsPlainPicture(step + ", pointer moved");
    }
    EXPECT_EQ(tools.store().generation.commits, commitsBefore + 30);
}

// Taking shapes back and putting them back: each frame is the picture of the
// drawing as it stands, as if the shapes taken back had never been drawn.
TEST_P(RefreshScript, TakingBackAndPuttingBackKeepThePlainPicture) {
    Resize(160, 120);
    AddRandomShapes(60, 11);
    ASSERT_TRUE(Tick());
    ASSERT_TRUE(Tick());  // the size has settled: this one is kept
    ExpectShownIsPlainPicture("the drawing");

    const auto undo = [](RefreshScript& s) { s.tools.Undo(); };
    const auto redo = [](RefreshScript& s) { s.tools.Redo(); };
    const std::vector<Step> steps = {
        {"the newest shape, from the full redraw, taken back", undo, true},
        {"a shape the kept picture holds taken back", undo, true},
        {"one put back", redo, true},
        {"the other put back", redo, true},
        {"nothing left to put back", redo, false},
        {"a circle over everything", [](RefreshScript& s) {
             s.Shape(ModeCircle, Orange, {At(0.5f, 0.5f), At(0.8f, 0.5f)});
         }, true},
        {"the circle taken back", undo, true},
        // Where the circle was, nothing of it may hide a line drawn later.
        {"a line through where the circle was", [](RefreshScript& s) {
             s.Shape(ModeLine, Yellow, {At(0.2f, 0.5f), At(1.0f, 0.5f)});
         }, true},
        {"a rectangle under the circles", [](RefreshScript& s) {
             s.Shape(ModeRectangle, Green, {At(0.1f, 0.2f), At(0.9f, 0.8f)});
         }, true},
        {"the rectangle taken back with a circle preview showing", [](RefreshScript& s) {
             s.tools.SelectMode(ModeCircle);
             s.tools.LeftReleaseAt(At(0.3f, 0.3f));
             s.tools.PointerMovedTo(At(0.6f, 0.4f));
             s.tools.Undo();  // cancels the circle in progress
             s.tools.Undo();
         }, true},
        {"a line in progress cancelled", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLine);
             s.tools.LeftReleaseAt(At(0.1f, 0.9f));
             s.tools.PointerMovedTo(At(0.9f, 0.1f));
             s.tools.Undo();
         }, true},
        {"a strip in progress", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLineStrip);
             for (const Point& p : {At(0.1f, 0.1f), At(0.9f, 0.15f), At(0.5f, 0.8f)}) s.tools.LeftReleaseAt(p);
             s.tools.PointerMovedTo(At(0.05f, 0.95f));
         }, true},
        {"its last vertex dropped", [](RefreshScript& s) { s.tools.DropLastVertex(); }, true},
        {"its next vertex dropped", [](RefreshScript& s) { s.tools.DropLastVertex(); }, true},
        {"the strip cancelled", [](RefreshScript& s) { s.tools.DropLastVertex(); }, true},
        {"twelve shapes taken back at once", [](RefreshScript& s) {
             for (int i = 0; i < 12; ++i) s.tools.Undo();
         }, true},
        {"expose", [](RefreshScript& s) { s.Expose(); }, true},
        {"twelve put back at once", [](RefreshScript& s) {
             for (int i = 0; i < 12; ++i) s.tools.Redo();
         }, true},
        {"two taken back and a new loop in their place", [](RefreshScript& s) {
             s.tools.Undo();
             s.tools.Undo();
             s.Shape(ModeLineLoop, Red, {At(0.0f, 0.5f), At(0.5f, 1.0f), At(1.0f, 0.5f)});
         }, true},
        {"nothing", [](RefreshScript&) {}, false},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Tick(), step.drawn) << "after: " << step.what;
        ExpectShownIsPlainPicture(step.what);
    }

    // One shape committed and taken back a tick apart, of every kind in turn,
    // with the pointer moving in between: the newest shapes drawn over the
    // kept picture come and go, and are copied into it now and then.
    const DrawMode kinds[] = {ModeCircle, ModeLine, ModeLineStrip, ModeRectangle, ModeLineLoop};
    for (int i = 0; i < 25; ++i) {
        const float f = static_cast<float>(i) / 25.0f;
        const DrawMode mode = kinds[i % 5];
        std::vector<Point> points = {At(f, 0.05f), At(1.0f - f, 0.95f)};
        if (mode == ModeCircle) points = {At(0.2f + 0.6f * f, 0.5f), At(0.5f, 0.5f + 0.2f * f)};
        Shape(mode, *kPalette[i % 6], points);
        if (i % 3 == 0) Shape(kinds[(i + 2) % 5], *kPalette[(i + 1) % 6], {At(0.5f, f), At(f, 0.5f)});
        const std::string step = "round " + std::to_string(i);
        EXPECT_TRUE(Tick()) << step;
        ExpectShownIsPlainPicture(step + ", committed");
        tools.PointerMovedTo(At(1.0f - f, f));
        if (i % 2 == 0) tools.Undo();
        EXPECT_TRUE(Tick()) << step;
        ExpectShownIsPlainPicture(step + ", taken back or not");
        if (i % 4 == 0) tools.Redo();
        EXPECT_TRUE(Tick() || i % 4 != 0) << step;
        ExpectShownIsPlainPicture(step + ", put back or not");
    }
}

// The depths of the committed kinds stay beside the kept picture from tick
// to tick: the surface must not lose its depth buffer at a swap.
TEST_P(RefreshScript, TheDepthBufferSurvivesASwap) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthRange(0.25, 0.25);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glRectf(0.0f, 0.0f, 0.5f, 1.0f);
    glDepthRange(0.0, 1.0);
    window.SwapBuffers();
    window.Finish();
    GLfloat depths[2] = {0.0f, 0.0f};
    glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depths[0]);
    glReadPixels(110, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depths[1]);
    EXPECT_NEAR(depths[0], 0.25f, 1.0f / 65535.0f);
    EXPECT_EQ(depths[1], 1.0f);
}

// Mesa's software renderer gives the back buffer a window's new size only at
// the next swap, so the frame drawn right after a size change may be clipped
// to the old size. It must not stay on screen, nor be kept for later ticks.
TEST_P(RefreshScript, SizeChangeThatReachesTheBufferOnlyAtTheSwapIsRepairedByTheNextTick) {
    AddRandomShapes(10, 3);
    ASSERT_TRUE(Tick());
    reference.MakeCurrent();
    reference.Resize(170, 130);
    window.MakeCurrent();
    window.ResizeWindowOnly(170, 130);
    ASSERT_TRUE(Tick());
    EXPECT_TRUE(Tick()) << "the tick after a size change draws again";
    ExpectShownIsPlainPicture("the tick after the size change");
    EXPECT_FALSE(Tick());
    tools.SelectMode(ModeCircle);
    tools.LeftReleaseAt(At(0.5f, 0.5f));
    tools.PointerMovedTo(At(0.9f, 0.6f));
    EXPECT_TRUE(Tick());
    ExpectShownIsPlainPicture("a preview over the kept picture");
}

// The view's tools read the matrices and viewport after a tick (pointer
// positions are unprojected through them), and the next tick draws with the
// depth test: a tick must leave that state as it found it.
TEST_P(RefreshScript, TicksLeaveTheViewsStateAsTheyFoundIt) {
    AddRandomShapes(3, 11);
    tools.SelectMode(ModeLine);
    tools.LeftReleaseAt(At(0.2f, 0.2f));
    for (const char* tick : {"drawing the kept picture", "putting the kept picture back", "again"}) {
        tools.PointerMovedTo(At(0.6f, 0.3f));
        ASSERT_TRUE(Tick()) << tick;
        GLint matrixMode = 0, depthFunc = 0;
        GLfloat modelview[16];
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        EXPECT_EQ(matrixMode, GL_MODELVIEW) << tick;
        EXPECT_EQ(depthFunc, GL_LEQUAL) << tick;
        GLdouble depthRange[2] = {-1.0, -1.0};
        glGetDoublev(GL_DEPTH_RANGE, depthRange);
        EXPECT_EQ(depthRange[0], 0.0) << tick;
        EXPECT_EQ(depthRange[1], 1.0) << tick;
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << tick;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << tick;
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << tick;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << tick;
    }
}

// An expose of the window leaves the back buffer alone. Where the swap keeps
// it, the tick after only swaps again: a pixel marked in the back buffer
// stays, which shows that nothing was drawn. Elsewhere the kept picture and
// the preview are put back over whatever the buffer holds.
TEST_P(RefreshScript, AnExposeOfTheWindowSwapsAgainOrPutsThePictureBack) {
    AddRandomShapes(5, 17);
    tools.SelectMode(ModeCircle);
    tools.LeftReleaseAt(At(0.5f, 0.5f));
    tools.PointerMovedTo(At(0.7f, 0.6f));
    while (Tick()) {
    }
    ASSERT_TRUE(refresh.ShowsAlready(tools));

    const bool kept = afterSwap == BackBufferAfterSwap::Kept;
    window.MakeCurrent();
    if (kept) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(3, 3, 1, 1);
        SpoilBackBuffer();
        glDisable(GL_SCISSOR_TEST);
    } else {
        SpoilBackBuffer();
    }
    refresh.FrontBufferLost();
    EXPECT_FALSE(refresh.ShowsAlready(tools));
    ASSERT_TRUE(Tick()) << "an expose must lead to a swap";
    if (kept) {
        EXPECT_NE(DescribeDifference(PlainPicture(), shown), "") << "the tick after the expose drew";
    } else {
        ExpectShownIsPlainPicture("an expose");
    }
    EXPECT_TRUE(refresh.ShowsAlready(tools));
    EXPECT_FALSE(Tick());
}

// What ShowsAlready says without OpenGL agrees with what the tick does.
TEST_P(RefreshScript, ShowsAlreadyIsFalseWheneverTheTickWouldDraw) {
    const std::vector<Step> steps = {
        {"the first tick", [](RefreshScript&) {}, true},
        {"right after the first", [](RefreshScript&) {}, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"line started", [](RefreshScript& s) {
             s.tools.SelectMode(ModeLine);
             s.tools.LeftReleaseAt(At(0.1f, 0.2f));
         }, true},
        {"line committed", [](RefreshScript& s) { s.tools.RightReleaseAt(At(0.9f, 0.6f)); }, true},
        {"screen lost", [](RefreshScript& s) {
             s.SpoilBackBuffer();
             s.refresh.ScreenLost();
         }, true},
        {"Invalidate", [](RefreshScript& s) { s.refresh.Invalidate(); }, true},
        {"nothing", [](RefreshScript&) {}, false},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(refresh.ShowsAlready(tools), !step.drawn) << "after: " << step.what;
        EXPECT_EQ(Tick(), step.drawn) << "after: " << step.what;
    }
}

INSTANTIATE_TEST_SUITE_P(SwapEffects, RefreshScript,
                         testing::Values(BackBufferAfterSwap::Undefined, BackBufferAfterSwap::Kept),
                         [](const auto& info) {
                             return std::string(info.param == BackBufferAfterSwap::Kept ? "BackBufferKept"
                                                                                       : "BackBufferUndefined");
                         });

}  // namespace
