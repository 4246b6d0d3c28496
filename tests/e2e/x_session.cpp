/*
 * Drives a graphical program from outside for end-to-end tests: one class starts and reaps the
 * child process, the other talks to the X server as an ordinary client. Looking at windows goes
 * over display_, while synthetic mouse and key events go over input_, which is the same connection
 * unless a second display name is given. Xlib errors are counted in a process-wide counter rather
 * than ending the test, so queries on vanished windows come back as empty, false or zero results.
 * Since the server and the program work asynchronously, the waiting methods poll a condition until
 * it holds or a timeout passes. Input calls only queue or flush events, and XSync or Settle is
 * what makes sure the server has taken them.
 */
#include "tests/e2e/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

// Windows come and go while the test looks at them (a dialog closes between
// listing the windows and asking for a title). The default X error handler
// would end the test process over that; this one only counts, and every
// caller checks what it asked for.
int g_errorCount = 0;
// Xlib ignores the return value. Errors arrive asynchronously, while a later call reads from the
// connection, so a caller that wants to blame a particular request must XSync before it looks at
// the counter.
int CountError(Display*, XErrorEvent*) {
    ++g_errorCount;
    return 0;
}

// Gives an empty string both for a window without a title and for one that is already gone. The
// bytes are copied as the property holds them, with no conversion of encoding, so comparisons with
// a title are byte for byte.
std::string TitleOf(Display* display, Window window) {
    XTextProperty property;
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

// IsViewable means the window and all its ancestors are mapped, so a client inside an unmapped
// frame does not count. It says nothing about being covered by other windows. A destroyed window
// fails the attribute query and counts as not shown.
bool ShownOnScreen(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The server lists children from the bottom of the stack to the top, and that order is kept. A
// window that no longer exists gives an empty list.
std::vector<Window> ChildrenOf(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return result;
    result.assign(children, children + count);
    if (children != nullptr) XFree(children);
    return result;
}

// A viewable window titled `title` among the top-level windows and, where a
// window manager has put them into frames, their children.
std::optional<Window> FindTitled(Display* display, Window window, const std::string& title,
                                 const std::vector<XWindow>& except, int depth) {
    // The search goes depth first, so the children of one window are tried before its next
    // sibling. With depth 2, starting at the root, it reaches the top-level windows and their
    // direct children and no further.
    for (Window child : ChildrenOf(display, window)) {
        const bool excluded = std::find(except.begin(), except.end(), child) != except.end();
        if (!excluded && TitleOf(display, child) == title && ShownOnScreen(display, child)) return child;
        // An excluded window is only barred from being the result; its children are still
        // searched.
        if (depth > 1) {
            if (auto found = FindTitled(display, child, title, except, depth - 1)) return found;
        }
    }
    return std::nullopt;
}

// One colour channel of an X pixel, scaled to 8 bits.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // A visual without colour masks would otherwise give a shift by the full word width and a
    // division by zero below.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    if (bits == 8) return static_cast<std::uint8_t>(value);
    const unsigned long maximum = (1ul << bits) - 1;
    // Adding half the maximum rounds to the nearest value. For mask 0xF800 the shift is 11 and the
    // width 5 bits, so the maximum is 31; a channel value of 16 gives (4080 + 15) / 31 = 132, and
    // 31 gives exactly 255.
    return static_cast<std::uint8_t>((value * 255 + maximum / 2) / maximum);
}

std::string Hex(unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// RunningProgram

RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& environment,
                               const std::vector<std::string>& arguments, const std::string& outputFile) {
    // The test's own environment (ASAN_OPTIONS and the rest reach the
    // program), with the given variables set, replaced or removed.
    std::vector<std::string> variables;
    // Inherited variables are kept unless a change has the same name. With FOO=1 inherited, the
    // change "FOO=2" drops the old entry here and adds the new one below, while a bare "FOO" only
    // drops it.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const std::string& change : environment) {
            if (change.substr(0, change.find('=')) == name) replaced = true;
        }
        if (!replaced) variables.push_back(variable);
    }
    for (const std::string& change : environment) {
        if (change.find('=') != std::string::npos) variables.push_back(change);
    }

    // These arrays hold pointers into the strings of variables and words, so neither vector may
    // change once its pointers are taken. posix_spawn needs both arrays to end with a null
    // pointer.
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // By convention the program's own path is its first argument.
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        // The file is opened for appending and not truncated, so output of earlier runs stays. The
        // actions run in the order they are added: standard output must be the file before
        // standard error is made a copy of it.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // Every signal as a desktop starts its programs: at its default, not
    // ignored as a shell's background job has SIGINT and SIGQUIT.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The signal set and the mask take effect only when their flags are set. The empty mask keeps
    // the child from inheriting signals this process has blocked.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The path is used as given, without a search through PATH. The error comes back as the return
    // value, not in errno.
    const int error = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(error));
    }
}

// The program does not outlive its object.
RunningProgram::~RunningProgram() { Kill(); }

// Running comes first because it collects a program that has already ended; after that its process
// id may belong to another process and must not be signalled.
void RunningProgram::Kill() {
    if (!Running()) return;
    kill(pid_, SIGKILL);
    int status = 0;
    // 128 + 9 = 137, the same number Running would record for a program ended by SIGKILL.
    if (waitpid(pid_, &status, 0) == pid_) status_ = 128 + SIGKILL;
}

// A program still running at the timeout gives an empty result and is left running; the caller
// decides whether to Kill it.
std::optional<int> RunningProgram::WaitForExit(milliseconds timeout) {
    WaitUntil([this] { return !Running(); }, timeout);
    return status_;
}

bool RunningProgram::Running() {
    // A process can be waited for only once, so the recorded status answers every later call.
    if (status_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // An exit with code 3 is recorded as 3, an end by signal 11 as 139, as shells report it.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// XSession

XSession::XSession(const std::string& display, const std::string& inputDisplay) {
    // An empty name means the display from the environment.
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    if (name == nullptr) {
        throw std::runtime_error("cannot open the X display: set DISPLAY or run under xvfb-run");
    }
    // A server that resets when its last client leaves (Xvfb without
    // -noreset, between two test programs) refuses connections meanwhile:
    // try again until a deadline. Once this one is open, the server stays up
    // for the program under test.
    WaitUntil([&] { return (display_ = XOpenDisplay(name)) != nullptr; }, milliseconds(10000));
    if (display_ == nullptr) {
        throw std::runtime_error(std::string("the X display ") + name + " refused every connection for 10 s");
    }
    // The handler holds for the whole process, so it covers both connections and outlasts this
    // object.
    XSetErrorHandler(CountError);
    input_ = inputDisplay.empty() ? display_ : XOpenDisplay(inputDisplay.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (input_ == nullptr || !XTestQueryExtension(input_, &event, &error, &major, &minor)) {
        const std::string problem = input_ == nullptr ? "cannot open the X display " + inputDisplay
                                                      : "the X server has no XTest extension";
        // The destructor does not run when the constructor throws, so the connections are closed
        // here. The comparison keeps a shared connection from being closed twice.
        if (input_ != nullptr && input_ != display_) XCloseDisplay(input_);
        XCloseDisplay(display_);
        throw std::runtime_error(problem);
    }
}

XSession::~XSession() {
    if (input_ != display_) XCloseDisplay(input_);
    XCloseDisplay(display_);
}

std::optional<XWindow> XSession::WaitForWindow(const std::string& title, milliseconds timeout,
                                               const std::vector<XWindow>& except) {
    std::optional<XWindow> found;
    WaitUntil([&] {
        // Each round searches afresh and overwrites the result, so after a timeout it is empty.
        found = FindTitled(display_, DefaultRootWindow(display_), title, except, 2);
        return found.has_value();
    }, timeout);
    return found;
}

bool XSession::WaitForWindowGone(const std::string& title, milliseconds timeout) {
    return WaitUntil([&] { return !FindTitled(display_, DefaultRootWindow(display_), title, {}, 2); },
                     timeout);
}

bool XSession::WaitForGone(XWindow window, milliseconds timeout) {
    // Hidden and destroyed windows both count as gone, because ShownOnScreen is false for either.
    return WaitUntil([&] { return !ShownOnScreen(display_, window); }, timeout);
}

std::optional<XWindow> XSession::WaitForNewTopLevel(const std::vector<XWindow>& known,
                                                    milliseconds timeout) {
    std::optional<XWindow> found;
    WaitUntil([&] {
        for (XWindow window : TopLevels()) {
            // Windows are told apart by id alone. The known list holds what was there before the
            // action under test; a window that existed then but was unmapped, and so not listed by
            // TopLevels, counts as new once it is shown.
            if (std::find(known.begin(), known.end(), window) == known.end()) {
                found = window;
                return true;
            }
        }
        return false;
    }, timeout);
    return found;
}

// Only viewable children of the root are listed. Under a window manager that adds frames, these
// are the frames and not the program's own windows inside them.
std::vector<XWindow> XSession::TopLevels() { return Children(DefaultRootWindow(display_)); }

std::string XSession::DescribeTopLevels() {
    std::string text;
    for (XWindow window : TopLevels()) {
        if (!text.empty()) text += ", ";
        text += "\"" + TitleOf(display_, window) + "\" (" + Hex(window) + ")";
    }
    return text.empty() ? "no windows" : text;
}

bool XSession::Viewable(XWindow window) { return ShownOnScreen(display_, window); }

ScreenRect XSession::Screen() {
    const int screen = DefaultScreen(display_);
    return ScreenRect{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

std::string XSession::Title(XWindow window) { return TitleOf(display_, window); }

std::string XSession::TextProperty(XWindow window, const std::string& name) {
    XTextProperty property;
    // False lets the server create an atom that does not exist yet; the property is then simply
    // absent and the result empty.
    const Atom atom = XInternAtom(display_, name.c_str(), False);
    if (XGetTextProperty(display_, window, &property, atom) == 0 || property.value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return text;
}

std::optional<XWindow> XSession::TransientFor(XWindow window) {
    Window owner = 0;
    if (XGetTransientForHint(display_, window, &owner) == 0 || owner == 0) return std::nullopt;
    return owner;
}

ScreenRect XSession::Geometry(XWindow window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // The x and y in the attributes are relative to the parent, which may be a frame, so the
    // window's own corner is translated to the root instead. A borderless client at (4, 20) in a
    // borderless frame at (100, 50) gives (104, 70).
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &rootX, &rootY,
                          &child);
    return ScreenRect{rootX, rootY, attributes.width, attributes.height};
}

bool XSession::MoveWindow(XWindow window, int rootX, int rootY, milliseconds timeout) {
    XMoveWindow(display_, window, rootX, rootY);
    XSync(display_, False);
    // A window manager may intercept the request and carry it out later or differently, so success
    // is judged by where the window really ends up.
    return WaitUntil(
        [&] {
            const ScreenRect now = Geometry(window);
            return now.x == rootX && now.y == rootY;
        },
        timeout);
}

std::vector<XWindow> XSession::Children(XWindow window) {
    std::vector<XWindow> viewable;
    for (Window child : ChildrenOf(display_, window)) {
        if (ShownOnScreen(display_, child)) viewable.push_back(child);
    }
    return viewable;
}

bool XSession::Activate(XWindow window, milliseconds timeout) {
    // The server refuses the focus to a window that is not viewable, so this waits for it to be
    // shown first.
    if (!WaitUntil([&] { return ShownOnScreen(display_, window); }, timeout)) return false;
    // The count is compared with its earlier value, not with zero, because harmless errors from
    // vanished windows may already have been counted.
    const int errorsBefore = g_errorCount;
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the focus request, so that a refusal has reached
    // CountError before the comparison.
    XSync(display_, False);
    return g_errorCount == errorsBefore;
}

bool XSession::Popup(XWindow window) {
    XWindowAttributes attributes;
    // Menus and tooltips usually set override_redirect, which tells the window manager to leave
    // them alone.
    return XGetWindowAttributes(display_, window, &attributes) && attributes.override_redirect;
}

bool XSession::WaitForFocusIn(XWindow window, milliseconds timeout) {
    return WaitUntil([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        // The focus often sits on an inner window, so this climbs from the focused window through
        // its parents until it meets the wanted one. It ends with 0 after a top-level window. If a
        // window vanishes during the climb, only this round fails and the next one starts again.
        while (focus != 0 && focus != PointerRoot && focus != window) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, focus, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            focus = parent == root ? 0 : parent;
        }
        return focus == window;
    }, timeout);
}

std::string XSession::DescribeFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == None) return "no window";
    if (focus == PointerRoot) return "the window under the pointer";
    return "\"" + TitleOf(display_, focus) + "\" (" + Hex(focus) + ")";
}

// True means only that the request was sent; the program may still refuse or ask the user first,
// so wait for the window to go separately. A window that does not offer WM_DELETE_WINDOW gets
// nothing and the result is false.
bool XSession::CloseLikeWindowManager(XWindow window) {
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    Atom* offered = nullptr;
    int count = 0;
    bool takesPart = false;
    if (XGetWMProtocols(display_, window, &offered, &count) != 0) {
        for (int i = 0; i < count; ++i) takesPart = takesPart || offered[i] == deleteWindow;
        XFree(offered);
    }
    if (!takesPart) return false;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it has selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
    return true;
}

void XSession::MoveTo(int rootX, int rootY) {
    // The screen number -1 means the screen the pointer is on now.
    XTestFakeMotionEvent(input_, -1, rootX, rootY, CurrentTime);
    XFlush(input_);
}

bool XSession::PointerAt(int rootX, int rootY) {
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned buttons = 0;
    // This asks over display_, while the motion goes over input_. With two connections the server
    // need not have handled the motion yet, so a caller should sync or poll.
    return XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY,
                         &buttons) &&
           x == rootX && y == rootY;
}

void XSession::Click(int rootX, int rootY, unsigned button) {
    // The server takes the move before the press, so the press comes where
    // the pointer is; the program gets the two events in that order.
    MoveTo(rootX, rootY);
    XSync(input_, False);
    Press(button);
    // A hold time of zero makes press and release follow each other directly. Otherwise Settle
    // first makes sure the server has the press, then keeps the button down for that long.
    if (clickHold_.count() > 0) Settle(clickHold_);
    Release(button);
    XSync(input_, False);
}

void XSession::Press(unsigned button) {
    XTestFakeButtonEvent(input_, button, True, CurrentTime);
    XFlush(input_);
}

void XSession::Release(unsigned button) {
    XTestFakeButtonEvent(input_, button, False, CurrentTime);
    XFlush(input_);
}

unsigned XSession::KeycodeOf(const std::string& keysym) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    if (sym == NoSymbol) throw std::runtime_error("unknown key " + keysym);
    const unsigned code = XKeysymToKeycode(input_, sym);
    // Keycode 0 is never a real key; Xlib returns it when the current keyboard mapping has no key
    // for the symbol.
    if (code == 0) throw std::runtime_error("no key on this keyboard gives " + keysym);
    return code;
}

void XSession::KeyCode(unsigned keycode, bool press) {
    XTestFakeKeyEvent(input_, keycode, press ? True : False, CurrentTime);
    XFlush(input_);
}

void XSession::Key(const std::string& keysym, const std::vector<std::string>& modifiers) {
    // Modifiers go down in the given order and come up in reverse, as a hand would do it:
    // Control_L, Shift_L, key, then Shift_L and Control_L released.
    for (const std::string& modifier : modifiers) KeyCode(KeycodeOf(modifier), true);
    const unsigned code = KeycodeOf(keysym);
    KeyCode(code, true);
    KeyCode(code, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyCode(KeycodeOf(*it), false);
    XSync(input_, False);
}

void XSession::Type(const std::string& text) {
    // Keysym names of the characters that are not their own name.
    static const std::pair<char, const char*> kNamed[] = {
        {'/', "slash"}, {'.', "period"}, {'-', "minus"}, {'_', "underscore"},
        {' ', "space"}, {'~', "asciitilde"}, {':', "colon"}, {'\\', "backslash"}};
    for (const char c : text) {
        // Letters and digits are their own keysym names. Other characters need an entry in the
        // table: '!' has none, so it throws, and whatever came before it has already been typed.
        std::string keysym(1, c);
        for (const auto& [character, keysymName] : kNamed) {
            if (character == c) keysym = keysymName;
        }
        const KeySym sym = XStringToKeysym(keysym.c_str());
        const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(input_, sym);
        if (code == 0) throw std::runtime_error(std::string("cannot type '") + c + "'");
        // Characters on the shifted level of their key need Shift held.
        const bool shifted = XkbKeycodeToKeysym(input_, code, 0, 0) != sym;
        if (shifted) KeyCode(KeycodeOf("Shift_L"), true);
        KeyCode(code, true);
        KeyCode(code, false);
        if (shifted) KeyCode(KeycodeOf("Shift_L"), false);
    }
    XSync(input_, False);
}

Screenshot XSession::Capture(XWindow window) {
    const ScreenRect rect = Geometry(window);
    const ScreenRect screen = Screen();
    // XGetImage fails with an error when part of the window lies off the screen. A window 300 wide
    // at x = 800 on a screen 1024 wide reaches 1100 and is refused here with a clear message.
    if (!ShownOnScreen(display_, window) || rect.width <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > screen.width || rect.y + rect.height > screen.height) {
        throw std::runtime_error("window " + Hex(window) + " is not wholly on the screen");
    }
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image == nullptr) throw std::runtime_error("cannot read the picture of window " + Hex(window));
    Screenshot shot;
    shot.width = rect.width;
    shot.height = rect.height;
    // The cast makes the product a size_t rather than an int. Pixels are stored row by row, so (x,
    // y) is found at y * width + x.
    shot.pixels.reserve(static_cast<std::size_t>(rect.width) * rect.height);
    // On a screen with a colour map (8-bit PseudoColor) a pixel is an index
    // into the window's map, not a colour.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    const bool mapped = attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor;
    std::map<unsigned long, Rgb> colours;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            if (!mapped) {
                shot.pixels.push_back(Rgb{Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                          Channel(pixel, image->blue_mask)});
                continue;
            }
            // XQueryColor is a round trip to the server, so each distinct pixel value is looked up
            // once and then taken from the cache.
            auto known = colours.find(pixel);
            if (known == colours.end()) {
                XColor colour{};
                colour.pixel = pixel;
                XQueryColor(display_, attributes.colormap, &colour);
                // X colours have 16 bits per channel and the high byte is kept: 0xFFFF becomes 255
                // and 0x8080 becomes 128.
                const auto byte = [](unsigned short value) { return static_cast<std::uint8_t>(value >> 8); };
                known = colours.emplace(pixel, Rgb{byte(colour.red), byte(colour.green), byte(colour.blue)}).first;
            }
            shot.pixels.push_back(known->second);
        }
    }
    // Frees the pixel data together with the image structure.
    XDestroyImage(image);
    return shot;
}

void XSession::Settle(milliseconds pause) {
    // Syncing only proves that the server has handled the requests of both connections. The pause
    // after it gives the program under test time to react to the events.
    XSync(input_, False);
    XSync(display_, False);
    std::this_thread::sleep_for(pause);
}

}  // namespace e2e
