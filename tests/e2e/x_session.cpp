#include "tests/e2e/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

std::string TitleOf(Display* display, Window window) {
    XTextProperty property;
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

bool IsMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Depth-first search below `window` for a mapped window titled `title`.
std::optional<Window> FindTitled(Display* display, Window window, const std::string& title) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (TitleOf(display, children[i]) == title && IsMapped(display, children[i])) {
            found = children[i];
        } else {
            found = FindTitled(display, children[i], title);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + path);
    }
}

RunningProgram::~RunningProgram() {
    if (!reaped_ && Running()) {
        kill(pid_, SIGKILL);
        WaitForExit(std::chrono::seconds(5));
    }
}

std::optional<int> RunningProgram::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!reaped_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (Clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool RunningProgram::Running() {
    if (reaped_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
    }
    return true;
}

XSession::XSession() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open the X display: set DISPLAY or run under xvfb-run");
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw std::runtime_error("the X server has no XTest extension");
    }
}

XSession::~XSession() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

std::optional<XWindow> XSession::WaitForWindow(const std::string& title,
                                               std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (auto found = FindTitled(display_, DefaultRootWindow(display_), title)) return *found;
        if (Clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

bool XSession::WaitForWindowGone(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (!FindTitled(display_, DefaultRootWindow(display_), title)) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

std::vector<std::string> XSession::WindowTitles() {
    std::vector<std::string> titles;
    for (XWindow child : Children(DefaultRootWindow(display_))) {
        titles.push_back(TitleOf(display_, child));
    }
    return titles;
}

ScreenRect XSession::Geometry(XWindow window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &rootX, &rootY,
                          &child);
    return ScreenRect{rootX, rootY, attributes.width, attributes.height};
}

std::vector<XWindow> XSession::Children(XWindow window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<XWindow> mapped;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return mapped;
    for (unsigned i = 0; i < count; ++i) {
        if (IsMapped(display_, children[i])) mapped.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
    return mapped;
}

void XSession::MoveTo(int rootX, int rootY) {
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XFlush(display_);
}

void XSession::Click(int rootX, int rootY, unsigned button) {
    MoveTo(rootX, rootY);
    Settle(std::chrono::milliseconds(40));
    Press(button);
    Release(button);
}

void XSession::Press(unsigned button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XFlush(display_);
}

void XSession::Release(unsigned button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

unsigned XSession::KeycodeOf(const std::string& keysym) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    if (sym == NoSymbol) throw std::runtime_error("unknown key " + keysym);
    const unsigned code = XKeysymToKeycode(display_, sym);
    if (code == 0) throw std::runtime_error("no key on this keyboard gives " + keysym);
    return code;
}

void XSession::KeyCode(unsigned keycode, bool press) {
    XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
    XFlush(display_);
}

void XSession::Key(const std::string& keysym, const std::vector<std::string>& modifiers) {
    for (const std::string& modifier : modifiers) KeyCode(KeycodeOf(modifier), true);
    const unsigned code = KeycodeOf(keysym);
    KeyCode(code, true);
    KeyCode(code, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyCode(KeycodeOf(*it), false);
}

void XSession::Type(const std::string& text) {
    for (const char c : text) {
        const std::string name(1, c);
        // Keysym names of the characters that are not their own name.
        static const std::pair<char, const char*> kNamed[] = {
            {'/', "slash"}, {'.', "period"}, {'-', "minus"}, {'_', "underscore"},
            {' ', "space"}, {'~', "asciitilde"}, {':', "colon"}};
        std::string keysym = name;
        for (const auto& [character, keysymName] : kNamed) {
            if (character == c) keysym = keysymName;
        }
        const KeySym sym = XStringToKeysym(keysym.c_str());
        const unsigned code = XKeysymToKeycode(display_, sym);
        if (code == 0) throw std::runtime_error(std::string("cannot type '") + c + "'");
        // Characters on the shifted level of their key need Shift held.
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
        if (shifted) KeyCode(KeycodeOf("Shift_L"), true);
        KeyCode(code, true);
        KeyCode(code, false);
        if (shifted) KeyCode(KeycodeOf("Shift_L"), false);
    }
    Settle(std::chrono::milliseconds(50));
}

Screenshot XSession::Capture(XWindow window) {
    const ScreenRect rect = Geometry(window);
    XImage* image = XGetImage(display_, window, 0, 0, rect.width, rect.height, AllPlanes, ZPixmap);
    if (image == nullptr) throw std::runtime_error("cannot read the window's picture");
    Screenshot shot;
    shot.width = rect.width;
    shot.height = rect.height;
    shot.pixels.reserve(static_cast<std::size_t>(rect.width) * rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            shot.pixels.push_back(Rgb{static_cast<std::uint8_t>((pixel & image->red_mask) >> 16),
                                      static_cast<std::uint8_t>((pixel & image->green_mask) >> 8),
                                      static_cast<std::uint8_t>(pixel & image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return shot;
}

void XSession::Settle(std::chrono::milliseconds pause) {
    XSync(display_, False);
    std::this_thread::sleep_for(pause);
}

}  // namespace e2e
