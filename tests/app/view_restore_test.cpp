// Minimising and restoring the main dialog, through the X events a window
// manager causes (the top-level window unmapped, then mapped again), and size
// messages that leave the view's size as it was: the picture on screen comes
// back as it was, and the drawing is not drawn anew.
//
// Drawing anew is told by the depth buffer: only drawing the whole picture
// anew clears it (the kept picture, the preview and newly committed shapes
// leave it alone). This program's glClear and glXSwapBuffers count their calls
// before they hand them on to the GL library's.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "app/scrivel_app.h"
#include "res/resource_ids.h"
#include "tests/app/gl_call_counts.h"
#include "tests/app/running_dialog.h"

// After the test's own headers: Xlib's macros (None, Bool) clash with them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The dialog loads its icon through the application object.
CScrivelApp theApp;

namespace {

Display* XDisplay() { return static_cast<Display*>(platform_test::NativeDisplay()); }

// What the view's X window shows, as the server holds it.
std::vector<std::uint32_t> ShownPixels(CScrivelDlg& dialog) {
    CRect client;
    dialog.view.GetClientRect(&client);
    XImage* image = XGetImage(XDisplay(), platform_test::NativeWindow(dialog.view.m_hWnd), 0, 0,
                              static_cast<unsigned>(client.Width()), static_cast<unsigned>(client.Height()),
                              AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (image == nullptr) return pixels;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    return pixels;
}

// Puts the pointer in the screen's far corner, away from the dialog, so that
// a window mapped again under it gets no pointer motion that moves the preview.
void PointerAway() {
    Display* display = XDisplay();
    const Screen* screen = DefaultScreenOfDisplay(display);
    XWarpPointer(display, 0, RootWindowOfScreen(screen), 0, 0, 0, 0, WidthOfScreen(screen) - 1,
                 HeightOfScreen(screen) - 1);
    XFlush(display);
}

void CommitShapes(CScrivelDlg& dialog) {
    for (const int tool : {kLineButton, kRectangleButton, kCircleButton, kLineLoopButton}) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(tool, BN_CLICKED), 0);
        for (int i = 0; i < 40; ++i) {
            dialog.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20 + (i * 37) % 300, 20 + (i * 53) % 200));
            dialog.view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(60 + (i * 41) % 300, 40 + (i * 29) % 200));
        }
    }
    // A preview in progress, so that the picture is more than the kept one.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kCircleButton, BN_CLICKED), 0);
    dialog.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 120));
    dialog.view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(210, 150));
}

struct KeptCase {
    const char* name;
    // Does to the dialog what the case is about; the picture is then lost on
    // screen (an expose) one way or another, and must come back.
    std::function<void(CScrivelDlg&)> act;
};

std::ostream& operator<<(std::ostream& out, const KeptCase& c) { return out << c.name; }

class PictureKept : public testing::TestWithParam<KeptCase> {};

TEST_P(PictureKept, ComesBackWithoutDrawingAnew) {
    WithMainDialog([](CScrivelDlg& dialog) {
        PointerAway();
        CommitShapes(dialog);
        ASSERT_TRUE(gl_call_counts::PumpUntilSwapsSettle(20.0));
        ASSERT_GT(gl_call_counts::DepthClears(), 0) << "the drawing was never drawn";
        const std::vector<std::uint32_t> before = ShownPixels(dialog);
        ASSERT_FALSE(before.empty());
        const int clearsBefore = gl_call_counts::DepthClears();
        const int swapsBefore = gl_call_counts::Swaps();

        GetParam().act(dialog);
        ASSERT_TRUE(platform_test::PumpUntil([&] { return gl_call_counts::Swaps() > swapsBefore; }, 20.0))
            << "the picture was not shown again";
        ASSERT_TRUE(gl_call_counts::PumpUntilSwapsSettle(20.0));
        EXPECT_EQ(gl_call_counts::DepthClears(), clearsBefore) << "the drawing was drawn anew";
        EXPECT_TRUE(ShownPixels(dialog) == before) << "the picture shown is not the one shown before";
    });
}

void MinimiseAndRestore(CScrivelDlg& dialog) {
    const Window top = platform_test::NativeWindow(dialog.m_hWnd);
    XUnmapWindow(XDisplay(), top);
    XFlush(XDisplay());
    ASSERT_TRUE(platform_test::PumpUntil([&] { return dialog.IsIconic() != FALSE; }, 20.0))
        << "the dialog did not learn it was minimised";
    XMapWindow(XDisplay(), top);
    XFlush(XDisplay());
    ASSERT_TRUE(platform_test::PumpUntil([&] { return dialog.IsIconic() == FALSE; }, 20.0))
        << "the dialog did not learn it was restored";
}

void SameSizeThenExpose(CScrivelDlg& dialog) {
    CRect client;
    dialog.view.GetClientRect(&client);
    dialog.view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    dialog.view.SendMessage(WM_PAINT);
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureKept,
                         testing::Values(KeptCase{"MinimisedAndRestored", MinimiseAndRestore},
                                         KeptCase{"SameSizeThenExposed", SameSizeThenExpose}),
                         [](const testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

}  // namespace
