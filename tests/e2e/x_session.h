#pragma once

// Drives a real program on the X display the way a person does: it starts the
// program, finds its windows, and sends pointer and key events through the X
// server (XTest), then looks at what the program shows.
//
// The test display has no window manager, so the session also does the two
// things one would: it gives the keyboard focus to the window the user turns
// to (Activate), and it asks a window to close through the window manager
// protocol (CloseLikeWindowManager).

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace e2e {

using XWindow = unsigned long;
using std::chrono::milliseconds;

struct ScreenRect {
    int x = 0;  // root-window coordinates of the top-left corner
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A picture of a window, read back from the X server.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top-left
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A program started for the test, with its environment changed by
// `environment` ("NAME=value" sets a variable, a bare "NAME" removes it) and
// the given arguments; its standard
// output and error go to `outputFile` when one is named. Killed when the test
// ends if still running.
class RunningProgram {
public:
    RunningProgram(const std::string& path, const std::vector<std::string>& environment = {},
                   const std::vector<std::string>& arguments = {}, const std::string& outputFile = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // How the program ended, once it has ended within `timeout`: its exit
    // status, or 128 + the signal that ended it.
    std::optional<int> WaitForExit(milliseconds timeout);
    bool Running();
    void Kill();  // SIGKILL and wait for it
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

class XSession {
public:
    // Looks at the windows on `display` ($DISPLAY when empty) and sends the
    // pointer and keys to `inputDisplay` (the same display when empty): in a
    // nested session the input goes to the outer X server, which passes it
    // on. Throws std::runtime_error when a display cannot be opened.
    explicit XSession(const std::string& display = {}, const std::string& inputDisplay = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The first viewable window titled `title` that is not in `except`,
    // waiting up to `timeout`.
    std::optional<XWindow> WaitForWindow(const std::string& title, milliseconds timeout,
                                         const std::vector<XWindow>& except = {});
    // True once no viewable window has that title, waiting up to `timeout`.
    bool WaitForWindowGone(const std::string& title, milliseconds timeout);
    // True once `window` is no longer viewable (unmapped or destroyed).
    bool WaitForGone(XWindow window, milliseconds timeout);
    // The first viewable top-level window not in `known` (titled or not: a
    // popup menu has no title), waiting up to `timeout`.
    std::optional<XWindow> WaitForNewTopLevel(const std::vector<XWindow>& known, milliseconds timeout);

    // The viewable children of the root window, bottom to top.
    std::vector<XWindow> TopLevels();
    // "title (0x...)" of every viewable top-level window, for failure messages.
    std::string DescribeTopLevels();
    bool Viewable(XWindow window);
    // Whether the window is a popup (a menu, a completion list): one that
    // a window manager leaves alone (override-redirect).
    bool Popup(XWindow window);
    ScreenRect Screen();  // the root window
    std::string Title(XWindow window);
    // A window's text property ("WM_WINDOW_ROLE"); "" when it has none.
    std::string TextProperty(XWindow window, const std::string& name);
    // The window a window says it is transient for (WM_TRANSIENT_FOR), the
    // one the window manager keeps it above; nullopt when it says none.
    std::optional<XWindow> TransientFor(XWindow window);

    ScreenRect Geometry(XWindow window);
    // Moves a top-level window's top-left corner to (rootX, rootY), as the
    // user does by dragging its title bar, and waits until it is there.
    bool MoveWindow(XWindow window, int rootX, int rootY, milliseconds timeout = milliseconds(10000));
    // The viewable child windows of `window`, bottom to top.
    std::vector<XWindow> Children(XWindow window);

    // Gives `window` the keyboard focus, as a window manager does for the
    // window the user turns to. Waits until the window is viewable.
    bool Activate(XWindow window, milliseconds timeout = milliseconds(10000));
    // True once the keyboard focus is on `window` or a window inside it,
    // waiting up to `timeout`: the program gave it the focus.
    bool WaitForFocusIn(XWindow window, milliseconds timeout);
    // "title (0x...)" of the window that has the keyboard focus, for failure
    // messages.
    std::string DescribeFocus();
    // Sends WM_DELETE_WINDOW the way a window manager's close button does.
    // False when the window does not take part in that protocol.
    bool CloseLikeWindowManager(XWindow window);

    void MoveTo(int rootX, int rootY);
    // Whether the pointer is at (rootX, rootY) as this display sees it.
    bool PointerAt(int rootX, int rootY);
    void Click(int rootX, int rootY, unsigned button);  // press and release at one spot
    // Holds the button down this long in each Click, as a person's finger
    // does (0, pressed and released at once, unless told).
    void HoldClicks(milliseconds hold) { clickHold_ = hold; }
    void Press(unsigned button);
    void Release(unsigned button);
    // A key by its X keysym name ("Escape", "Return", "space", "F1", "a"),
    // with modifiers held ("Alt_L", "Control_L", "Shift_L").
    void Key(const std::string& keysym, const std::vector<std::string>& modifiers = {});
    void Type(const std::string& text);  // printable ASCII

    // What `window` shows now; throws when it cannot be read (not viewable,
    // or partly off the screen).
    Screenshot Capture(XWindow window);

    // Waits until the X servers have handled every request sent so far, then
    // lets the program under test catch up for `pause`.
    void Settle(milliseconds pause = milliseconds(150));

private:
    void KeyCode(unsigned keycode, bool press);
    unsigned KeycodeOf(const std::string& keysym);

    _XDisplay* display_ = nullptr;
    _XDisplay* input_ = nullptr;  // display_ itself unless input goes elsewhere
    milliseconds clickHold_{0};
};

// Polls `condition` every 25 ms until it holds or `timeout` passes.
template <typename Condition>
bool WaitUntil(Condition condition, milliseconds timeout);

}  // namespace e2e

#include <thread>

template <typename Condition>
bool e2e::WaitUntil(Condition condition, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(milliseconds(25));
    }
}
