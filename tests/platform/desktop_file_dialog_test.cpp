// The desktop's file chooser (GTK 3), which every machine has (scripts/
// packages.txt installs it): it belongs over its owner and takes the keys when
// it shows, gives back what is typed over its name field, opens in the working
// folder, keeps the owner's ticks going, and leaves the X errors on the
// layer's connection to the layer. Apart from the FLTK chooser's tests, since
// whether GTK starts is settled once per process.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How long a window may take to show, take the focus or go, and the owner's
// 10 ms timer to tick kTicksWhileOpen times: generous, for a busy machine,
// where ticks come late and some are merged.
constexpr milliseconds kDeadline{30000};
constexpr int kTicksWhileOpen = 20;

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

// Whether the keyboard focus is on `window` or inside it.
bool HasFocus(Display* display, Window window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus != 0 && focus != PointerRoot && focus != window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        focus = parent == root ? 0 : parent;
    }
    return focus == window;
}

void Tap(Display* display, const char* name, const char* modifier = nullptr)
{
    const KeyCode modifierCode = modifier ? XKeysymToKeycode(display, XStringToKeysym(modifier)) : 0;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    if (modifier) XTestFakeKeyEvent(display, modifierCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (modifier) XTestFakeKeyEvent(display, modifierCode, False, CurrentTime);
    XSync(display, False);
}

// Types text on `display`'s keyboard (letters, digits, '/', '-', '.').
void TypeOn(Display* display, const std::string& text)
{
    for (char c : text) {
        const std::string letter(1, c);
        if (c == '/') {
            Tap(display, "slash");
        } else if (c == '-') {
            Tap(display, "minus");
        } else if (c == '.') {
            Tap(display, "period");
        } else {
            Tap(display, letter.c_str(), std::isupper(static_cast<unsigned char>(c)) ? "Shift_L" : nullptr);
        }
    }
}

template <typename Condition>
bool WaitUntil(Condition condition, milliseconds timeout)
{
    const auto deadline = steady_clock::now() + timeout;
    while (!condition()) {
        if (steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

class DesktopFileDialogTest : public WorkingFolderTest {
protected:
    // Runs the save dialog from inside a ticking owner's loop, while `watch`
    // runs on a thread of its own with its own display connection (nothing
    // of ours runs there, so it sees the chooser as another program would)
    // and is given the chooser's X window once it shows.
    INT_PTR RunSave(const std::function<void(Display*, Window)>& watch)
    {
        std::thread watcher([&] {
            Display* display = XOpenDisplay(nullptr);
            if (!display) return;
            Window chooser = 0;
            WaitUntil([&] { return (chooser = FindViewable(display, DefaultRootWindow(display), "Save As")) != 0; },
                      kDeadline);
            found = chooser != 0;
            if (chooser) watch(display, chooser);
            // Should the keys have gone astray, close the chooser: the test
            // fails rather than waits forever.
            WaitUntil([&] { return !FindViewable(display, DefaultRootWindow(display), "Save As"); },
                      kDeadline);
            if (Window still = FindViewable(display, DefaultRootWindow(display), "Save As")) {
                SendWindowClose(display, still);
            }
            XCloseDisplay(display);
        });
        CWinApp app;
        app.m_pMainWnd = &owner;
        INT_PTR result = 0;
        platform_test::RunWhenIdle([&] {
            ownerWindow = platform_test::NativeWindow(owner.m_hWnd);
            owner.SetTimer(1, 10, nullptr);
            CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "DXF Files (*.dxf)|*.dxf||");
            result = dialog.DoModal();
            path = dialog.GetPathName().GetString();
            owner.EndDialog(IDOK);
        });
        owner.DoModal();
        watcher.join();
        return result;
    }

    // What a person does once the chooser shows: selects the name field's
    // whole text, types over it and presses Enter. The keys go wherever the
    // focus is; the chooser must have taken it.
    static void TypeOverName(Display* display, Window chooser, const std::string& name)
    {
        EXPECT_TRUE(WaitUntil([&] { return HasFocus(display, chooser); }, kDeadline))
            << "the chooser did not take the keyboard focus";
        Tap(display, "a", "Control_L");
        TypeOn(display, name);
        // At once, as a fast typist does: the chooser must not drop it.
        Tap(display, "Return");
    }

    RecordingDialog owner;
    std::atomic<unsigned long> ownerWindow{0};
    std::atomic<bool> found{false};
    std::string path;
};

TEST_F(DesktopFileDialogTest, OwnersTicksGoOnWhileTheDesktopChooserRuns)
{
    std::atomic<bool> ticked{false};
    std::atomic<bool> stillOpen{false};
    const INT_PTR result = RunSave([&](Display* display, Window chooser) {
        const int before = owner.ticks;
        ticked = WaitUntil([&] { return owner.ticks - before >= kTicksWhileOpen; }, kDeadline);
        stillOpen = FindViewable(display, DefaultRootWindow(display), "Save As") == chooser;
        SendWindowClose(display, chooser);
    });
    EXPECT_TRUE(found);
    EXPECT_TRUE(ticked) << "the owner did not tick " << kTicksWhileOpen << " times while the chooser was open";
    EXPECT_TRUE(stillOpen) << "the ticks came after the chooser had gone";
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DesktopFileDialogTest, TheChooserBelongsOverItsOwnerAndTakesTheFocus)
{
    std::atomic<unsigned long> transientFor{0};
    std::atomic<int> offsetX{1000}, offsetY{1000};
    std::atomic<bool> focused{false};
    RunSave([&](Display* display, Window chooser) {
        focused = WaitUntil([&] { return HasFocus(display, chooser); }, kDeadline);
        Window parent = 0;
        if (XGetTransientForHint(display, chooser, &parent)) transientFor = parent;
        // Middle against middle, on the screen.
        auto middle = [&](Window window) {
            XWindowAttributes attributes;
            XGetWindowAttributes(display, window, &attributes);
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            return std::pair<int, int>(x + attributes.width / 2, y + attributes.height / 2);
        };
        const auto chooserMiddle = middle(chooser);
        const auto ownerMiddle = middle(ownerWindow);
        offsetX = chooserMiddle.first - ownerMiddle.first;
        offsetY = chooserMiddle.second - ownerMiddle.second;
        SendWindowClose(display, chooser);
    });
    EXPECT_TRUE(found);
    EXPECT_TRUE(focused);
    EXPECT_EQ(transientFor, ownerWindow);
    EXPECT_LE(std::abs(offsetX), 1);
    EXPECT_LE(std::abs(offsetY), 1);
}

TEST_F(DesktopFileDialogTest, AFullPathTypedOverTheNameFieldIsTakenAsTyped)
{
    std::filesystem::create_directory(folder + "/out");
    const std::string typed = folder + "/out/a.dxf";
    const INT_PTR result = RunSave([&](Display* display, Window chooser) { TypeOverName(display, chooser, typed); });
    EXPECT_TRUE(found);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(path, typed);
}

TEST_F(DesktopFileDialogTest, ABareNameIsSavedInTheWorkingFolderAsTyped)
{
    const INT_PTR result = RunSave([&](Display* display, Window chooser) { TypeOverName(display, chooser, "b"); });
    EXPECT_TRUE(found);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(path, folder + "/b");  // no extension added
}

// GTK, once started, would have its own X error handler see the errors on the
// layer's connection; they are the layer's, logged and survived, while the
// chooser is open and after it closed. The error is the one a window walk
// meets when another program's window goes away under it: a property read of
// a window that no longer exists.
TEST_F(DesktopFileDialogTest, XErrorsOnTheLayersConnectionStayTheLayersOnceGtkRuns)
{
    auto readPropertyOfAGoneWindow = [] {
        Display* other = XOpenDisplay(nullptr);
        const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(other, gone);
        XSync(other, False);
        XCloseDisplay(other);
        auto* layer = static_cast<Display*>(platform_test::NativeDisplay());
        Window transientFor = 0;
        XGetTransientForHint(layer, gone, &transientFor);
        XSync(layer, False);
    };
    testing::internal::CaptureStderr();
    std::atomic<bool> provoked{false};
    const INT_PTR result = RunSave([&](Display* display, Window chooser) {
        // From the owner's loop, which turns inside the chooser's.
        platform_test::RunWhenIdle([&] {
            readPropertyOfAGoneWindow();
            provoked = true;
        });
        WaitUntil([&] { return provoked.load(); }, kDeadline);
        SendWindowClose(display, chooser);
    });
    readPropertyOfAGoneWindow();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(found);
    EXPECT_TRUE(provoked);
    EXPECT_EQ(result, IDCANCEL);
    std::size_t logged = 0;
    for (std::size_t at = log.find("X11: ignored error"); at != std::string::npos;
         at = log.find("X11: ignored error", at + 1)) {
        ++logged;
    }
    EXPECT_EQ(logged, 2u) << log;
}

}  // namespace
