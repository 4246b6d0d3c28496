// The desktop's file chooser (GTK), where the machine has one: it runs a
// loop of its own, and the owner's ticks still go on while it is open. Apart
// from the other file dialog tests, since the toolkit chooses its chooser
// once per process.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr UINT kMainDialog = 102;

class TickingDialog : public CDialog {
public:
    TickingDialog() : CDialog(kMainDialog) {}
    std::atomic<int> ticks{0};
protected:
    afx_msg void OnTimer(UINT_PTR) { ++ticks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TickingDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// A viewable X window with this name, searched from `window` down.
Window FindViewable(Display* display, Window window, const char* name)
{
    char* windowName = nullptr;
    if (XFetchName(display, window, &windowName) && windowName) {
        const bool match = std::string(windowName) == name;
        XFree(windowName);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
            return window;
        }
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = FindViewable(display, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

void SendClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

using DesktopFileDialogTest = DisplayTest;

TEST_F(DesktopFileDialogTest, OwnersTicksGoOnWhileTheDesktopChooserRuns)
{
    // FLTK 1.3 uses GTK 2 for the desktop's chooser.
    void* gtk = dlopen("libgtk-x11-2.0.so.0", RTLD_LAZY);
    if (!gtk) GTEST_SKIP() << "this machine has no GTK 2, so no desktop file chooser";
    dlclose(gtk);

    CWinApp app;
    TickingDialog owner;
    app.m_pMainWnd = &owner;

    // Nothing of ours runs while the chooser's loop would hold ours up, so a
    // thread with its own connection watches the ticks and closes it.
    std::atomic<int> ticksWhileOpen{-1};
    std::atomic<bool> found{false};
    std::thread watcher([&] {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        Window chooser = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!chooser && std::chrono::steady_clock::now() < deadline) {
            chooser = FindViewable(display, DefaultRootWindow(display), "Save As");
            if (!chooser) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (chooser) {
            found = true;
            const int before = owner.ticks;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ticksWhileOpen = owner.ticks - before;
            SendClose(display, chooser);
        }
        XCloseDisplay(display);
    });

    INT_PTR result = 0;
    platform_test::RunWhenIdle([&] {
        owner.SetTimer(1, 10, nullptr);
        CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "DXF Files (*.dxf)|*.dxf||");
        result = dialog.DoModal();
        owner.EndDialog(IDOK);
    });
    owner.DoModal();
    watcher.join();
    EXPECT_TRUE(found);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GT(ticksWhileOpen, 5);
}

}  // namespace
