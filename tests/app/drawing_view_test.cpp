// The drawing view driven through its messages: projection set-up on resize,
// the pixel-to-drawing mapping, the mouse releases that feed the tools, and
// the refresh tick.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "res/resource_ids.h"
#include "tests/app/running_dialog.h"

namespace {

// All that a resize may change in the GL state. The defaulted comparison is exact, with no
// tolerance for rounding, which suits a check that nothing was touched.
struct ProjectionState {
    std::array<GLint, 4> viewport{};
    std::array<GLdouble, 16> projection{};
    std::array<GLdouble, 16> modelview{};
    GLint matrixMode = 0;
    bool operator==(const ProjectionState&) const = default;
};

// GL answers for the context current on the calling thread, so this is called while the dialog
// runs and the view's context is current.
ProjectionState ReadProjection() {
    ProjectionState state;
    glGetIntegerv(GL_VIEWPORT, state.viewport.data());
    glGetDoublev(GL_PROJECTION_MATRIX, state.projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, state.modelview.data());
    glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
    return state;
}

// WM_SIZE carries the width in the low 16 bits and the height in the high 16 bits of its
// parameter, so neither may exceed 65535.
void Resize(CScrivelDlg& dialog, UINT type, int cx, int cy) {
    dialog.view.SendMessage(WM_SIZE, type, MAKELPARAM(cx, cy));
}

struct IgnoredSize {
    const char* name;
    UINT type;
    int cx;
    int cy;
};

class IgnoredResize : public testing::TestWithParam<IgnoredSize> {};

// The first resize gives a known state, 400 by 300, which differs from every ignored size. The
// minimised case has a usable size, 200 by 100, so only its type can be the reason for leaving the
// state alone.
TEST_P(IgnoredResize, LeavesViewportAndMatricesAsTheyWere) {
    WithMainDialog([](CScrivelDlg& dialog) {
        Resize(dialog, SIZE_RESTORED, 400, 300);
        const ProjectionState before = ReadProjection();
        Resize(dialog, GetParam().type, GetParam().cx, GetParam().cy);
        EXPECT_EQ(ReadProjection(), before);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, IgnoredResize,
    testing::Values(IgnoredSize{"ZeroWidth", SIZE_RESTORED, 0, 200},
                    IgnoredSize{"ZeroHeight", SIZE_RESTORED, 200, 0},
                    IgnoredSize{"Minimised", SIZE_MINIMIZED, 200, 100}),
    [](const testing::TestParamInfo<IgnoredSize>& info) { return info.param.name; });

TEST(DrawingView, ResizeSetsTheUnitSquareOverTheWholeArea) {
    WithMainDialog([](CScrivelDlg& dialog) {
        Resize(dialog, SIZE_RESTORED, 400, 300);
        const ProjectionState state = ReadProjection();
        EXPECT_EQ(state.viewport, (std::array<GLint, 4>{0, 0, 400, 300}));
        EXPECT_EQ(state.matrixMode, GL_MODELVIEW);
        // gluOrtho2D(0, 1, 0, 1): x and y scaled by 2 and moved by -1, z negated.
        const std::array<GLdouble, 16> expected{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        // GL stores matrices by column, so the last four numbers are the translation: x = 0 lands
        // on 2 * 0 - 1 = -1 and x = 1 on 2 * 1 - 1 = 1, the two edges of the view. A resize that
        // multiplied onto the former matrix instead of replacing it would fail here. The values
        // are exact in binary, so plain equality will do.
        EXPECT_EQ(state.projection, expected);
        const std::array<GLdouble, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EXPECT_EQ(state.modelview, identity);
    });
}

struct UnprojectCase {
    int x;
    int y;
    float expectedX;
    float expectedY;
};

std::ostream& operator<<(std::ostream& out, const UnprojectCase& c) {
    return out << "pixel (" << c.x << ", " << c.y << ")";
}

class UnprojectIn400x300 : public testing::TestWithParam<UnprojectCase> {};

// Unproject is called on the class, not on the view, so its answer rests on the state the resize
// just before it has set. Every pixel comes back with z = 1.
TEST_P(UnprojectIn400x300, MapsPixelsToTheUnitSquare) {
    const UnprojectCase& c = GetParam();
    WithMainDialog([&](CScrivelDlg& dialog) {
        Resize(dialog, SIZE_RESTORED, 400, 300);
        const Point point = COpenGLControl::Unproject(c.x, c.y);
        EXPECT_FLOAT_EQ(point.x, c.expectedX);
        EXPECT_FLOAT_EQ(point.y, c.expectedY);
        EXPECT_FLOAT_EQ(point.z, 1.0f);
    });
}

// Window rows count down and drawing rows count up: pixel (100, 75) gives 100 / 400 = 0.25 and
// (300 - 75) / 300 = 0.75. The flip subtracts from 300, not 299, so the top row is exactly 1 while
// the bottom row, 299, gives 1 / 300 rather than 0.
INSTANTIATE_TEST_SUITE_P(Pixels, UnprojectIn400x300,
                         testing::Values(UnprojectCase{100, 75, 0.25f, 0.75f},
                                         UnprojectCase{0, 0, 0.0f, 1.0f},
                                         UnprojectCase{399, 299, 0.9975f, 1.0f / 300.0f}));

// The left release sets the start, the move only updates the current point, and the right release
// sets the end and commits. The three positions differ, so an end taken from the last move, (0.5,
// 0.5), would be noticed.
TEST(DrawingView, ReleasesOverTheViewCommitAShapeAtTheirDrawingPoints) {
    WithMainDialog([](CScrivelDlg& dialog) {
        Resize(dialog, SIZE_RESTORED, 400, 300);
        // The tool comes first: at start the mode is ModeNone, and the releases need a tool to
        // feed.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kLineButton, BN_CLICKED), 0);
        dialog.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 75));
        dialog.view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 150));
        EXPECT_FLOAT_EQ(dialog.view.toolState().currentPoint.x, 0.5f);
        dialog.view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(300, 225));
        // Stops the test when no line was stored, since the next line reads the first element.
        ASSERT_EQ(dialog.view.store().lineCount(), 1);
        const LineShape& line = dialog.view.store().lines[0];
        EXPECT_FLOAT_EQ(line.start.x, 0.25f);
        EXPECT_FLOAT_EQ(line.start.y, 0.75f);
        EXPECT_FLOAT_EQ(line.end.x, 0.75f);
        EXPECT_FLOAT_EQ(line.end.y, 0.25f);
        // Colours are compared by address: a shape points at a palette entry and holds no copy of
        // it.
        EXPECT_EQ(line.colour, &White);
    });
}

// Fills the back buffer with a colour no drawing uses, so that any drawing
// into it shows.
void FillBackBufferWithMagenta() {
    glDrawBuffer(GL_BACK);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour belongs to the context and outlasts this function, so it is put back to
    // black for later clears that do not set their own.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Reads three bytes a pixel and stops at the first one that is not pure magenta. An area of no
// pixels counts as all magenta.
bool BackBufferIsAllMagenta(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    // By default GL pads each row to a multiple of four bytes. A row of 101 pixels takes 303 bytes
    // and would be padded to 304, so the read would run past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        if (pixels[i] != 255 || pixels[i + 1] != 0 || pixels[i + 2] != 255) return false;
    }
    return true;
}

TEST(DrawingView, OnlyTheRefreshTimerDraws) {
    WithMainDialog([](CScrivelDlg& dialog) {
        // No resize is sent in this test, so the area to read is the view's real client area.
        CRect client;
        dialog.view.GetClientRect(&client);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kLineButton, BN_CLICKED), 0);
        dialog.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        dialog.view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(200, 200));
        dialog.view.SendMessage(WM_PAINT);  // the picture on screen is gone

        FillBackBufferWithMagenta();
        // The foreign identifier is tried while a redraw is still owed after the paint message. In
        // the other order the refresh tick would already have drawn the picture, and a tick that
        // rightly draws nothing would prove little.
        dialog.view.SendMessage(WM_TIMER, 2, 0);
        EXPECT_TRUE(BackBufferIsAllMagenta(client.Width(), client.Height()));

        FillBackBufferWithMagenta();
        dialog.view.SendMessage(WM_TIMER, kRefreshTimerId, 0);
        EXPECT_FALSE(BackBufferIsAllMagenta(client.Width(), client.Height()));
    });
}

}  // namespace
