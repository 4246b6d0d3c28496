// X protocol errors: one on the layer's own connection (a window that went
// away while the layer looked at it) is logged with its request and the
// program goes on; one on another connection still reaches the handler that
// was there before, so the layer swallows no one else's errors.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <functional>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A window that existed and is gone: what a stale property names.
Window GoneWindow(Display* display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

struct FailingRequest {
    const char* name;
    const char* error;    // as Xlib's error text starts
    const char* request;  // as Xlib's error database names it
    std::function<void(Display*, Window)> send;
};

void PrintTo(const FailingRequest& request, std::ostream* out) { *out << request.name; }

class XErrorOnTheLayersConnection : public DisplayTest, public testing::WithParamInterface<FailingRequest> {};

TEST_P(XErrorOnTheLayersConnection, IsLoggedWithItsRequestAndTheProgramGoesOn)
{
    auto* display = static_cast<Display*>(platform_test::NativeDisplay());
    const Window gone = GoneWindow(display);

    testing::internal::CaptureStderr();
    GetParam().send(display, gone);
    XSync(display, False);  // the error, if any, has been handled by now
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("X11: ignored error"), std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().error), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("request ") + GetParam().request), std::string::npos) << log;
    char resource[32];
    std::snprintf(resource, sizeof resource, "0x%lx", gone);
    EXPECT_NE(log.find(resource), std::string::npos) << log;

    // The connection still serves the layer.
    XWindowAttributes root;
    EXPECT_NE(XGetWindowAttributes(display, DefaultRootWindow(display), &root), 0);
    ViewDialog dialog;
    platform_test::RunWhenIdle([&] { dialog.EndDialog(IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, XErrorOnTheLayersConnection,
    testing::Values(
        // What the toolkit does with a stale _NET_SUPPORTING_WM_CHECK.
        FailingRequest{"ReadAPropertyOfAGoneWindow", "BadWindow", "X_GetProperty",
                       [](Display* display, Window gone) {
                           Atom type = 0;
                           int format = 0;
                           unsigned long count = 0, after = 0;
                           unsigned char* data = nullptr;
                           XGetWindowProperty(display, gone, XA_WM_NAME, 0, 1, False, AnyPropertyType, &type,
                                              &format, &count, &after, &data);
                           if (data) XFree(data);
                       }},
        // A request that waits for no reply: its error comes later.
        FailingRequest{"MoveAGoneWindow", "BadWindow", "X_ConfigureWindow",
                       [](Display* display, Window gone) { XMoveWindow(display, gone, 10, 10); }},
        FailingRequest{"AskTheGeometryOfAGoneWindow", "BadDrawable", "X_GetGeometry",
                       [](Display* display, Window gone) {
                           Window root = 0;
                           int x = 0, y = 0;
                           unsigned width = 0, height = 0, border = 0, depth = 0;
                           XGetGeometry(display, gone, &root, &x, &y, &width, &height, &border, &depth);
                       }}),
    [](const testing::TestParamInfo<FailingRequest>& info) { return std::string(info.param.name); });

using XErrorOnAnotherConnection = DisplayTest;

TEST_F(XErrorOnAnotherConnection, GoesToTheHandlerThatWasThereBefore)
{
    // Xlib's default handler, the one before the layer's, ends the process.
    platform_test::NativeDisplay();
    EXPECT_EXIT(
        {
            Display* other = XOpenDisplay(nullptr);
            XMoveWindow(other, GoneWindow(other), 10, 10);
            XSync(other, False);
        },
        testing::ExitedWithCode(1), "BadWindow");
}

}  // namespace
