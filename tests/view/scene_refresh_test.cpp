#include "view/scene_refresh.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/palette.h"
#include "tests/view/gl_test_window.h"
#include "tests/view/scene_picture.h"

namespace {

const PaletteColour* const kPalette[] = {&Red, &Green, &Blue, &White, &Orange, &Yellow};

// Runs refresh ticks as the view does and checks each shown frame against the
// plain picture: clear and DrawScene.
class RefreshScript : public testing::Test {
public:  // the script steps below act on these
    GlTestWindow window{120, 90};
    DrawingTools tools;
    SceneRefresh refresh;
    Frame shown;  // what the screen shows: the frame drawn last

    RefreshScript() { tools.SelectColour(White); }

    // One tick. After a swap the back buffer holds nothing worth keeping, so
    // it is filled with a colour no drawing uses before the tick draws.
    bool Tick() {
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        const bool drawn = refresh.DrawFrame(tools);
        if (drawn) {
            shown = window.ReadBackBuffer();
            window.SwapBuffers();
        }
        return drawn;
    }

    void ExpectShownIsPlainPicture(const std::string& step) {
        const Frame plain = DrawPlainFrame(window, tools);
        EXPECT_EQ(DescribeDifference(plain, shown), "") << "after: " << step;
    }

    void Shape(DrawMode mode, const PaletteColour& colour, std::vector<Point> points) {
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

TEST_F(RefreshScript, ShownFrameIsAlwaysThePlainPicture) {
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
        {"window grows", [](RefreshScript& s) { s.window.Resize(150, 100); }, true},
        {"nothing, right after the size change", [](RefreshScript&) {}, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"pointer moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.1f, 0.1f)); }, true},
        {"window becomes tall, rectangle preview", [](RefreshScript& s) {
             s.window.Resize(80, 120);
             s.tools.SelectMode(ModeRectangle);
             s.tools.LeftReleaseAt(At(0.4f, 0.4f));
             s.tools.PointerMovedTo(At(0.9f, 0.2f));
         }, true},
        {"viewport smaller than the window", [](RefreshScript& s) { s.window.SetViewport(60, 50); }, true},
        {"preview moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.8f, 0.1f)); }, true},
        {"preview moves again", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.7f, 0.05f)); }, true},
        {"viewport over the window again", [](RefreshScript& s) { s.window.SetViewport(80, 120); }, true},
        {"many shapes committed", [](RefreshScript& s) { s.AddRandomShapes(40, 7); }, true},
        {"circle preview over them", [](RefreshScript& s) {
             s.tools.SelectMode(ModeCircle);
             s.tools.LeftReleaseAt(At(0.45f, 0.55f));
             s.tools.PointerMovedTo(At(0.6f, 0.7f));
         }, true},
        {"preview moves", [](RefreshScript& s) { s.tools.PointerMovedTo(At(0.2f, 0.9f)); }, true},
        {"one more line, under everything", [](RefreshScript& s) {
             s.Shape(ModeLine, Yellow, {At(0.0f, 0.5f), At(1.0f, 0.52f)});
         }, true},
        {"nothing", [](RefreshScript&) {}, false},
        {"store emptied", [](RefreshScript& s) {
             s.tools.Reset();
             s.refresh.Invalidate();
         }, true},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Tick(), step.drawn) << "after: " << step.what;
        ExpectShownIsPlainPicture(step.what);
    }
}

// Mesa's software renderer gives the back buffer a window's new size only at
// the next swap, so the frame drawn right after a size change may be clipped
// to the old size. It must not stay on screen, nor be kept for later ticks.
TEST_F(RefreshScript, SizeChangeThatReachesTheBufferOnlyAtTheSwapIsRepairedByTheNextTick) {
    AddRandomShapes(10, 3);
    ASSERT_TRUE(Tick());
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
TEST_F(RefreshScript, TicksLeaveTheViewsStateAsTheyFoundIt) {
    AddRandomShapes(3, 11);
    tools.SelectMode(ModeLine);
    tools.LeftReleaseAt(At(0.2f, 0.2f));
    for (const char* tick : {"drawing the kept picture", "putting the kept picture back"}) {
        tools.PointerMovedTo(At(0.6f, 0.3f));
        ASSERT_TRUE(Tick()) << tick;
        GLint matrixMode = 0, depthFunc = 0;
        GLfloat modelview[16];
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        EXPECT_EQ(matrixMode, GL_MODELVIEW) << tick;
        EXPECT_EQ(depthFunc, GL_LEQUAL) << tick;
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << tick;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << tick;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << tick;
    }
}

}  // namespace
