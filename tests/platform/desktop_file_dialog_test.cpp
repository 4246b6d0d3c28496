// The desktop's file chooser (GTK), where the machine has one: it runs a
// loop of its own, and the owner's ticks still go on while it is open. Apart
// from the other file dialog tests, since the toolkit chooses its chooser
// once per process.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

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

// Types text on `display`'s keyboard (letters, digits, '/', '-', '.').
void TypeOn(Display* display, const std::string& text)
{
    auto tap = [&](const char* name, bool shift) {
        const KeyCode shiftCode = XKeysymToKeycode(display, XStringToKeysym("Shift_L"));
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
        XSync(display, False);
    };
    for (char c : text) {
        const std::string letter(1, c);
        if (c == '/') {
            tap("slash", false);
        } else if (c == '-') {
            tap("minus", false);
        } else if (c == '.') {
            tap("period", false);
        } else {
            tap(letter.c_str(), std::isupper(static_cast<unsigned char>(c)) != 0);
        }
    }
}

class DesktopFileDialogTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // FLTK 1.3 uses GTK 2 for the desktop's chooser.
        void* gtk = dlopen("libgtk-x11-2.0.so.0", RTLD_LAZY);
        if (!gtk) GTEST_SKIP() << "this machine has no GTK 2, so no desktop file chooser";
        dlclose(gtk);
    }

    // Runs the save dialog from inside a ticking owner's loop, while
    // `watch` runs on a thread of its own with its own display connection
    // (nothing of ours would run, were the chooser's loop to hold ours up)
    // and is given the chooser's X window once it shows.
    INT_PTR RunSave(const std::function<void(Display*, Window)>& watch)
    {
        std::thread watcher([&] {
            Display* display = XOpenDisplay(nullptr);
            if (!display) return;
            Window chooser = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!chooser && std::chrono::steady_clock::now() < deadline) {
                chooser = FindViewable(display, DefaultRootWindow(display), "Save As");
                if (!chooser) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            found = chooser != 0;
            if (chooser) watch(display, chooser);
            XCloseDisplay(display);
        });
        CWinApp app;
        app.m_pMainWnd = &owner;
        INT_PTR result = 0;
        platform_test::RunWhenIdle([&] {
            owner.SetTimer(1, 10, nullptr);
            CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "DXF Files (*.dxf)|*.dxf||");
            result = dialog.DoModal();
            path = dialog.GetPathName().str();
            owner.EndDialog(IDOK);
        });
        owner.DoModal();
        watcher.join();
        return result;
    }

    RecordingDialog owner;
    std::atomic<bool> found{false};
    std::string path;
};

TEST_F(DesktopFileDialogTest, OwnersTicksGoOnWhileTheDesktopChooserRuns)
{
    std::atomic<int> ticksWhileOpen{-1};
    const INT_PTR result = RunSave([&](Display* display, Window chooser) {
        const int before = owner.ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ticksWhileOpen = owner.ticks - before;
        SendWindowClose(display, chooser);
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GT(ticksWhileOpen, 5);
}

TEST_F(DesktopFileDialogTest, TheChooserTakesTheKeysAndGivesThePathBack)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "scrivel-desktop-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string typed = pattern + "/drawing";
    const INT_PTR result = RunSave([&](Display* display, Window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the chooser takes the focus
        TypeOn(display, typed);
        const KeyCode enter = XKeysymToKeycode(display, XStringToKeysym("Return"));
        XTestFakeKeyEvent(display, enter, True, CurrentTime);
        XTestFakeKeyEvent(display, enter, False, CurrentTime);
        XSync(display, False);
        // Should the keys have gone astray, close the chooser: the test fails
        // rather than waits forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (FindViewable(display, DefaultRootWindow(display), "Save As") &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (Window still = FindViewable(display, DefaultRootWindow(display), "Save As")) SendWindowClose(display, still);
    });
    std::filesystem::remove_all(pattern);
    EXPECT_TRUE(found);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(path, typed);
}

}  // namespace
