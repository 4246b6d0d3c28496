#pragma once

// Drives a real program on the X display the way a person does: it starts the
// program, finds its windows, and sends pointer and key events through the X
// server (XTest), then looks at what the program shows.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

using XWindow = unsigned long;

struct ScreenRect {
    int x = 0;  // root-window coordinates of the top-left corner
    int y = 0;
    int width = 0;
    int height = 0;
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
};

// A program started for the test; killed when the test ends if still running.
class RunningProgram {
public:
    RunningProgram(const std::string& path, const std::vector<std::string>& arguments = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The exit status once the program has ended by itself within `timeout`.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    bool Running();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

class XSession {
public:
    XSession();  // connects to $DISPLAY; throws std::runtime_error without one
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The first mapped window whose title is `title`, waiting up to `timeout`.
    std::optional<XWindow> WaitForWindow(const std::string& title,
                                         std::chrono::milliseconds timeout);
    // True when no mapped window has that title any more, waiting up to `timeout`.
    bool WaitForWindowGone(const std::string& title, std::chrono::milliseconds timeout);
    // Titles of all mapped top-level windows (for messages when a wait fails).
    std::vector<std::string> WindowTitles();

    ScreenRect Geometry(XWindow window);
    // The mapped child windows of `window`, in stacking order.
    std::vector<XWindow> Children(XWindow window);

    void MoveTo(int rootX, int rootY);
    void Click(int rootX, int rootY, unsigned button);  // press and release at one spot
    void Press(unsigned button);
    void Release(unsigned button);
    // A key by its X keysym name ("Escape", "Return", "space", "F1", "Tab"),
    // with modifiers held ("Alt_L", "Control_L", "Shift_L").
    void Key(const std::string& keysym, const std::vector<std::string>& modifiers = {});
    void Type(const std::string& text);  // printable ASCII

    Screenshot Capture(XWindow window);

    // Lets the program under test catch up with the events sent so far.
    void Settle(std::chrono::milliseconds pause = std::chrono::milliseconds(150));

private:
    void KeyCode(unsigned keycode, bool press);
    unsigned KeycodeOf(const std::string& keysym);

    _XDisplay* display_ = nullptr;
};

}  // namespace e2e
