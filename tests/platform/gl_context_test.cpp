// The drawing view's GL path: a child window made by CreateEx in the
// dialog's OnInitDialog gets its own X window with the chosen visual, its
// context is current from OnCreate on, and what the ticks draw shows in that
// X window.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using GlContextTest = DisplayTest;

TEST_F(GlContextTest, ChoosesADoubleBufferedRgbaVisualWithDepth)
{
    ViewDialog dialog(ViewTicks::EveryMillisecond);
    dialog.view.clearRed = 1.0f;
    // This is queued before DoModal because DoModal blocks until EndDialog is called from inside
    // its own loop. The values the view stored in OnCreate are then read from the C++ object after
    // the dialog has closed.
    platform_test::RunWhenIdle([&] { dialog.EndDialog(IDOK); });
    dialog.DoModal();

    ASSERT_GT(dialog.view.pixelFormat, 0);
    auto* display = static_cast<Display*>(platform_test::NativeDisplay());
    XVisualInfo pattern{};
    // The view's pixel format number is the X visual's ID, so it can be looked up directly. An ID
    // names one visual, hence the count of exactly 1.
    pattern.visualid = static_cast<VisualID>(dialog.view.pixelFormat);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &pattern, &count);
    // This has to stop the test on failure, since the glXGetConfig calls below would otherwise be
    // given a null visual.
    ASSERT_EQ(count, 1);
    int rgba = 0, doubleBuffer = 0, depth = 0, colour = 0;
    glXGetConfig(display, visual, GLX_RGBA, &rgba);
    glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &doubleBuffer);
    glXGetConfig(display, visual, GLX_DEPTH_SIZE, &depth);
    glXGetConfig(display, visual, GLX_BUFFER_SIZE, &colour);
    XFree(visual);
    EXPECT_TRUE(rgba);
    EXPECT_TRUE(doubleBuffer);
    // The depth and colour sizes are lower bounds, because GLX may give more than was asked for.
    // The format asks for 32 colour bits, but a visual with 24 and no alpha passes too.
    EXPECT_GE(depth, 16);
    EXPECT_GE(colour, 24);
}

TEST_F(GlContextTest, ContextIsCurrentInOnCreateAndOnSizeFollows)
{
    ViewDialog dialog(ViewTicks::EveryMillisecond);
    platform_test::RunWhenIdle([&] { dialog.EndDialog(IDOK); });
    dialog.DoModal();

    EXPECT_TRUE(dialog.view.contextCurrentInOnCreate);
    // Stops here if the log is too short, as the next lines index it. Only the first two messages
    // are compared, since the ticks and paints after them vary in number.
    ASSERT_GE(dialog.view.messages.size(), 2u);
    EXPECT_EQ(dialog.view.messages[0], static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(dialog.view.messages[1], static_cast<UINT>(WM_SIZE));
}

TEST_F(GlContextTest, TicksDrawIntoTheViewsOwnXWindow)
{
    ViewDialog dialog(ViewTicks::EveryMillisecond);
    dialog.view.clearRed = 1.0f;
    dialog.view.clearBlue = 1.0f;
    GLubyte pixel[4] = {0, 0, 0, 0};
    unsigned long xPixel = 0;
    Window viewWindow = 0, dialogWindow = 0;
    int viewDepth = 0, visualOfWindow = 0;
    platform_test::RunWhenIdle([&] {
        // Runs the message loop from inside the idle action, so the view's timer goes on ticking.
        // If three ticks do not come within 5 seconds the code carries on, and the check on ticks
        // after DoModal reports it.
        platform_test::PumpUntil([&] { return dialog.view.ticks >= 3; }, 5.0);
        // The context renders: a clear reads back from the back buffer...
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        // Green is the one channel the ticks leave at zero, so a green pixel can only come from
        // this clear. It relies on the view's context still being current on this thread, as the
        // test makes none current itself.
        glClear(GL_COLOR_BUFFER_BIT);
        // The clear is not swapped, so it stays in the back buffer. The window goes on showing the
        // magenta of the last tick, which XGetImage reads below.
        glReadBuffer(GL_BACK);
        glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // ...and what the ticks swapped shows in the view's X window.

        auto* display = static_cast<Display*>(platform_test::NativeDisplay());
        viewWindow = platform_test::NativeWindow(dialog.view.m_hWnd);
        dialogWindow = platform_test::NativeWindow(dialog.m_hWnd);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, viewWindow, &attributes);
        viewDepth = attributes.depth;
        visualOfWindow = static_cast<int>(XVisualIDFromVisual(attributes.visual));
        // XGetImage reads what the X server holds for the window, independently of GL. If it
        // returns null, xPixel stays 0 and the final colour check fails instead of the test
        // crashing.
        XImage* image = XGetImage(display, viewWindow, 5, 5, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            xPixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
        }
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();

    EXPECT_GE(dialog.view.ticks, 3);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    ASSERT_NE(viewWindow, 0u);
    // A view that shared the dialog's X window could not have a visual of its own, so the two
    // windows must differ.
    EXPECT_NE(viewWindow, dialogWindow);
    EXPECT_EQ(visualOfWindow, dialog.view.pixelFormat);
    EXPECT_GE(viewDepth, 24);
    // The mask drops whatever a 32-bit visual keeps above the 24 colour bits. Red 1, green 0 and
    // blue 1 give 0xFF00FF, which reads the same whether red or blue is in the high byte.
    EXPECT_EQ(xPixel & 0xFFFFFF, 0xFF00FFu);
}

TEST_F(GlContextTest, ViewLiesOverThePlaceholder)
{
    ViewDialog dialog(ViewTicks::EveryMillisecond);
    CRect viewRect, placeholderRect;
    platform_test::RunWhenIdle([&] {
        // Both rectangles are in screen coordinates, so they compare directly although one window
        // belongs to the view and the other to the dialog. They are taken while the dialog is
        // still open.
        dialog.view.GetWindowRect(&viewRect);
        dialog.GetDlgItem(kPlaceholder)->GetWindowRect(&placeholderRect);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(viewRect.left, placeholderRect.left);
    EXPECT_EQ(viewRect.top, placeholderRect.top);
    EXPECT_EQ(viewRect.right, placeholderRect.right);
    EXPECT_EQ(viewRect.bottom, placeholderRect.bottom);
}

// A program asks the screen whether it can draw at all before it makes a
// window; it gets the format a window would, but cannot set it there.
TEST_F(GlContextTest, TheScreensDeviceContextChoosesTheWindowsFormatButTakesNone)
{
    // No ticks are needed: the dialog runs only so that its view chooses a format, which stays in
    // view.pixelFormat after the dialog closes.
    ViewDialog dialog;
    platform_test::RunWhenIdle([&] { dialog.EndDialog(IDOK); });
    dialog.DoModal();
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ChoosePixelFormat(screen, &kTestPixelFormat), dialog.view.pixelFormat);
    // Capturing starts after ChoosePixelFormat has succeeded, so the text checked below comes from
    // the two calls that are meant to fail.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SetPixelFormat(screen, dialog.view.pixelFormat, &kTestPixelFormat));
    // A context needs a format set on its device context first, and the call above has just been
    // refused.
    EXPECT_EQ(wglCreateContext(screen), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("GLX: SetPixelFormat"), std::string::npos) << errors;
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(GlContextTest, FailuresReturnNothingAndSaySoOnStderr)
{
    // Only RGBA formats are offered: a colour-index one is refused.
    PIXELFORMATDESCRIPTOR colourIndex = kTestPixelFormat;
    // Type 1 is PFD_TYPE_COLORINDEX. All the other fields stay as in kTestPixelFormat, and the
    // device context is a real one, so the pixel type alone can cause the refusal.
    colourIndex.iPixelType = 1;
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &kTestPixelFormat), 0);
    EXPECT_FALSE(SetPixelFormat(nullptr, 1, &kTestPixelFormat));
    EXPECT_EQ(ChoosePixelFormat(screen, &colourIndex), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("GLX: wglCreateContext"), std::string::npos) << errors;
    // ChoosePixelFormat fails twice here for different reasons, so the words after its name tell
    // the null device context from the colour-index format.
    EXPECT_NE(errors.find("GLX: ChoosePixelFormat: needs"), std::string::npos) << errors;
    EXPECT_NE(errors.find("GLX: SetPixelFormat"), std::string::npos) << errors;
    EXPECT_NE(errors.find("GLX: ChoosePixelFormat: only RGBA pixel formats are offered (iPixelType 1 asked for)"),
              std::string::npos) << errors;
    ReleaseDC(nullptr, screen);
}

}  // namespace

namespace {

// The swap method GLX gives the frame-buffer configuration of `visual`.
int SwapMethodOf(Display* display, VisualID visual)
{
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
    // 0 is none of the OML swap methods, so a visual without a matching configuration counts as
    // one that does not copy.
    int method = 0;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        // Configurations without an X visual report ID 0 and so never match a real one. The search
        // ends at the first configuration that has the visual.
        glXGetFBConfigAttrib(display, configs[i], GLX_VISUAL_ID, &id);
        if (static_cast<VisualID>(id) == visual) {
            glXGetFBConfigAttrib(display, configs[i], GLX_SWAP_METHOD_OML, &method);
            break;
        }
    }
    // glXGetFBConfigs returns null when it finds nothing. Otherwise the array is the caller's to
    // free, though the configurations in it are not freed singly.
    if (configs) XFree(configs);
    return method;
}

TEST_F(GlContextTest, PrefersASwapThatKeepsTheBackBufferAndDescribesIt)
{
    ViewDialog dialog(ViewTicks::EveryMillisecond);
    PIXELFORMATDESCRIPTOR described{};
    int formats = 0;
    platform_test::RunWhenIdle([&] {
        // Asked while the view's window still exists, since the call needs its device context. The
        // result is positive on success and 0 on failure, in which case the description means
        // nothing.
        formats = DescribePixelFormat(GetDC(dialog.view.m_hWnd), dialog.view.pixelFormat, sizeof described,
                                      &described);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();

    ASSERT_GT(formats, 0);
    EXPECT_TRUE(described.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(described.cDepthBits, 16);
    auto* display = static_cast<Display*>(platform_test::NativeDisplay());
    const bool copies = SwapMethodOf(display, static_cast<VisualID>(dialog.view.pixelFormat)) == GLX_SWAP_COPY_OML;
    // Checked in both directions: the flag must be set when GLX reports a copying swap and clear
    // when it does not.
    EXPECT_EQ(bool(described.dwFlags & PFD_SWAP_COPY), copies);
    // Mesa offers a copying twin of each of its configurations.
    EXPECT_TRUE(copies) << "visual 0x" << std::hex << dialog.view.pixelFormat;
}

}  // namespace
