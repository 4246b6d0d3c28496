// Minimising and restoring Scrivel's main dialog on Windows through the
// system commands another program (a taskbar) posts for it, and a size
// message that leaves the view's size as it was: the picture comes back as it
// was, and the drawing is not drawn anew. (The view, a child window, gets no
// size message when the dialog is minimised or restored; the restore reaches
// it as a paint message.)
//
// Drawing anew is told by the depth buffer: only drawing the whole picture
// anew clears it (the kept picture, the preview and newly committed shapes
// leave it alone). This program's calls of glClear and SwapBuffers are
// counted (tests/app/gl_call_counts_win32.cpp).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/scrivel_app.h"
#include "res/resource_ids.h"
#include "tests/app/gl_call_counts.h"
#include "tests/app/running_dialog_windows.h"
#include "tests/app/windows_input.h"

// The program's application object, so that the dialog is its main window.
CScrivelApp theApp;

namespace {

using windows_test::PumpUntil;

constexpr double kDeadlineSeconds = 30.0;

HWND Control(CScrivelDlg& dialog, int id) { return GetDlgItem(dialog.m_hWnd, id); }

// Runs `body` once the main dialog shows and takes the keys, then closes it.
void WithMainDialog(const std::function<void(CScrivelDlg&)>& body)
{
    CScrivelDlg dialog;
    const INT_PTR result = windows_test::RunMainDialog(
        dialog, {windows_test::WaitUntilShown(dialog), {"", nullptr, [&] {
                                                            body(dialog);
                                                            dialog.EndDialog(IDCANCEL);
                                                        }}});
    EXPECT_EQ(result, IDCANCEL);
}

// The view's picture, read from its back buffer: under Wine (8, on Xvfb) the
// front buffer of a GL child window, its device context and the screen all
// read black, since Wine draws the child's GL picture off the screen. Once the
// view has settled the back buffer holds the frame it showed last: the view
// draws each frame whole there (the swap Wine offers promises nothing about
// the back buffer), and nothing writes it until the next frame.
std::vector<std::uint32_t> ShownPixels(CScrivelDlg& dialog)
{
    RECT client;
    GetClientRect(dialog.view.m_hWnd, &client);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(client.right) * client.bottom);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, client.right, client.bottom, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct Stroke {
    int tool;
    DrawMode mode;
    POINT from;  // in the view's client area
    POINT to;
};

// Draws with the mouse as a person does: for each shape its tool, a left
// click where it starts, a right click where it ends; then a circle begun,
// whose preview follows the pointer. The pointer then leaves the dialog, so
// that nothing moves the preview when the dialog comes back.
void DrawShapes(CScrivelDlg& dialog)
{
    HWND view = dialog.view.m_hWnd;
    const Stroke strokes[] = {
        {kLineButton, ModeLine, {40, 30}, {300, 220}},
        {kRectangleButton, ModeRectangle, {80, 60}, {260, 180}},
        {kCircleButton, ModeCircle, {200, 140}, {240, 190}},
        {kLineButton, ModeLine, {30, 230}, {320, 20}},
    };
    std::uint64_t commits = dialog.view.store().generation.commits;
    for (const Stroke& stroke : strokes) {
        windows_test::Click(windows_test::Middle(Control(dialog, stroke.tool)));
        ASSERT_TRUE(PumpUntil([&] { return dialog.view.toolState().mode == stroke.mode; }, kDeadlineSeconds))
            << "the tool was not chosen";
        windows_test::Click(windows_test::ScreenPoint(view, stroke.from.x, stroke.from.y));
        ASSERT_TRUE(PumpUntil([&] { return dialog.view.toolState().drawing; }, kDeadlineSeconds))
            << "the start point was not placed";
        windows_test::Click(windows_test::ScreenPoint(view, stroke.to.x, stroke.to.y), true);
        ++commits;
        ASSERT_TRUE(PumpUntil([&] { return dialog.view.store().generation.commits == commits; }, kDeadlineSeconds))
            << "the shape was not committed";
    }
    windows_test::Click(windows_test::Middle(Control(dialog, kCircleButton)));
    ASSERT_TRUE(PumpUntil([&] { return dialog.view.toolState().mode == ModeCircle; }, kDeadlineSeconds));
    windows_test::Click(windows_test::ScreenPoint(view, 150, 120));
    ASSERT_TRUE(PumpUntil([&] { return dialog.view.toolState().drawing; }, kDeadlineSeconds));
    const float startX = dialog.view.toolState().startPoint.x;
    windows_test::MoveTo(windows_test::ScreenPoint(view, 210, 150));
    ASSERT_TRUE(PumpUntil([&] { return dialog.view.toolState().currentPoint.x != startX; }, kDeadlineSeconds))
        << "the preview did not follow the pointer";
    windows_test::MoveTo(POINT{0, 0});
}

struct KeptCase {
    const char* name;
    // Does to the dialog what the case is about; the picture on screen is
    // then lost one way or another, and must come back.
    std::function<void(CScrivelDlg&)> act;
};

std::ostream& operator<<(std::ostream& out, const KeptCase& c) { return out << c.name; }

class PictureKept : public testing::TestWithParam<KeptCase> {};

TEST_P(PictureKept, ComesBackWithoutDrawingAnew)
{
    WithMainDialog([](CScrivelDlg& dialog) {
        DrawShapes(dialog);
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(gl_call_counts::PumpUntilSwapsSettle(kDeadlineSeconds));
        ASSERT_GT(gl_call_counts::DepthClears(), 0) << "the drawing was never drawn";
        const std::vector<std::uint32_t> before = ShownPixels(dialog);
        ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](std::uint32_t rgba) { return (rgba & 0xFFFFFF) != 0; }))
            << "the drawing does not show";
        const int clearsBefore = gl_call_counts::DepthClears();
        const int swapsBefore = gl_call_counts::Swaps();

        GetParam().act(dialog);
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(PumpUntil([&] { return gl_call_counts::Swaps() > swapsBefore; }, kDeadlineSeconds))
            << "the picture was not shown again";
        ASSERT_TRUE(gl_call_counts::PumpUntilSwapsSettle(kDeadlineSeconds));
        EXPECT_EQ(gl_call_counts::DepthClears(), clearsBefore) << "the drawing was drawn anew";
        EXPECT_TRUE(ShownPixels(dialog) == before) << "the picture shown is not the one shown before";
    });
}

// Minimise, and once the dialog is an icon, restore, posted as another
// program (a taskbar) posts them. The dialog has no minimise box, so its own
// caption and system menu offer neither.
void MinimiseAndRestore(CScrivelDlg& dialog)
{
    PostMessageW(dialog.m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsIconic() != FALSE; }, kDeadlineSeconds))
        << "the dialog was not minimised";
    PostMessageW(dialog.m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsIconic() == FALSE; }, kDeadlineSeconds))
        << "the dialog was not restored";
}

// A size message with the size the view has, then the system's paint message.
void SameSizeThenExpose(CScrivelDlg& dialog)
{
    RECT client;
    GetClientRect(dialog.view.m_hWnd, &client);
    SendMessageW(dialog.view.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    InvalidateRect(dialog.view.m_hWnd, nullptr, FALSE);
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureKept,
                         testing::Values(KeptCase{"MinimisedAndRestored", MinimiseAndRestore},
                                         KeptCase{"SameSizeThenExposed", SameSizeThenExpose}),
                         [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

}  // namespace
