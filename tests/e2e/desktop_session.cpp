/*
 * Builds the desktop a test's program runs in, and takes it down again. The constructor starts a
 * private X server first, because openbox or Weston then opens its display there. programDisplay_
 * and inputDisplay_ both begin as that server's name, and only the Wayland path moves
 * programDisplay_ on to XWayland's. Each path polls until its session is usable and throws with
 * the logged output if it isn't within kWindowTimeout, so a finished constructor means a ready
 * desktop. After that MeetPointers lines up the two pointers, which matters only when the displays
 * are nested.
 */
#include "tests/e2e/desktop_session.h"

// gtest (through scrivel_session.h) before X11: X11's macros (None, Bool)
// clash with names in its headers.
#include "tests/e2e/scrivel_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

namespace fs = std::filesystem;

// The server's screen, Weston's output, the check that one covers the other and the corners
// MeetPointers pushes into all use this size, so they have to change together.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
const char* const kWaylandSocket = "scrivel-test";

// The program's full path, from PATH or the folder of programs that only
// other programs start; a program that is not there fails the test.
std::string Installed(const std::string& program, const std::string& package) {
    std::vector<std::string> folders;
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string folder; std::getline(path, folder, ':');) folders.push_back(folder);
    // Searched last, so a program found on PATH wins over one here.
    folders.push_back("/usr/libexec");
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw std::runtime_error(program + " is not installed; it comes with the Debian package " + package +
                             ", which scripts/setup.sh installs (scripts/packages.txt, [test])");
}

// An X connection for the session's checks, closed when it goes.
class Connection {
public:
    explicit Connection(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        // Throwing here means the destructor doesn't run for this object, so XCloseDisplay never
        // gets a null display.
        if (!display_) throw std::runtime_error("cannot open the X display " + name);
    }
    ~Connection() { XCloseDisplay(display_); }
    // A copy would close the same display a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
};

// Whether a window manager runs: the root window names its check window,
// which names itself.
bool WindowManagerRuns(Display* display) {
    // False makes the server create the atom when no client has named it yet, so the check also
    // works before the window manager is up.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto checkWindowOf = [&](Window window) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window named = 0;
        if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            // Xlib hands back 32-bit property items as unsigned longs, which is what Window is, so
            // the item can be read through this cast. A missing property leaves count at 0 and the
            // result at 0.
            if (count == 1) named = *reinterpret_cast<Window*>(data);
            XFree(data);
        }
        return named;
    };
    const Window named = checkWindowOf(DefaultRootWindow(display));
    // Zero means the root names no check window; testing that first keeps the second query from
    // going to window 0.
    return named != 0 && checkWindowOf(named) == named;
}

// The one viewable top-level window of a display and where it is.
std::optional<ScreenRect> OnlyWindow(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::optional<ScreenRect> found;
    int viewable = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
                ++viewable;
                // The children of the root have their positions relative to it, so these are
                // screen coordinates.
                found = ScreenRect{attributes.x, attributes.y, attributes.width, attributes.height};
            }
        }
        if (children) XFree(children);
    }
    // With several viewable windows, found merely holds the last one seen, so anything but exactly
    // one gives no answer.
    return viewable == 1 ? found : std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------
// DesktopSession

std::string NameOf(const SessionOptions& options) {
    return options.desktop == Desktop::Wayland ? "Wayland" : "WindowManager";
}

DesktopSession::DesktopSession(const SessionOptions& options) : folder_(std::make_unique<TempFolder>()) {
    // The folder already exists by now, since the session's programs write their logs into it.
    server_ = std::make_unique<PrivateXServer>(std::vector<std::string>{
        "-screen", "0", std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"});
    inputDisplay_ = programDisplay_ = server_->name();
    if (options.desktop == Desktop::Wayland) {
        StartWayland();
    } else {
        StartWindowManager();
    }
    // Added only now because StartWayland replaces programDisplay_ once it knows XWayland's
    // number.
    environment_.push_back("DISPLAY=" + programDisplay_);
}

// The programs go here, before the members are destroyed, so the server and the log folder outlast
// the clients that use them. Each gets SIGTERM and kWindowTimeout to leave by itself before it is
// killed.
DesktopSession::~DesktopSession() {
    while (!programs_.empty()) {
        kill(programs_.back()->pid(), SIGTERM);
        if (!programs_.back()->WaitForExit(kWindowTimeout)) programs_.back()->Kill();
        programs_.pop_back();
    }
}

std::string DesktopSession::Started(const std::string& what) const {
    return "; its output: " + ReadFile(*folder_ / (what + ".log"));
}

void DesktopSession::StartWindowManager() {
    programs_.push_back(std::make_unique<RunningProgram>(Installed("openbox", "openbox"),
                                                         std::vector<std::string>{"DISPLAY=" + programDisplay_},
                                                         std::vector<std::string>{"--sm-disable"},
                                                         *folder_ / "openbox.log"));
    const Connection display(programDisplay_);
    // Starting the process isn't enough: a window opened before openbox has taken over would not
    // yet be placed or focused by it.
    if (!WaitUntil([&] { return WindowManagerRuns(display.get()); }, kWindowTimeout)) {
        throw std::runtime_error("openbox did not take over the display " + programDisplay_ + Started("openbox"));
    }
}

void DesktopSession::StartWayland() {
    const std::string runtime = *folder_ / "runtime";
    fs::create_directory(runtime);
    // The XDG base directory specification wants the runtime folder open to its owner alone;
    // setting the mode here makes it 0700 whatever the umask was.
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string log = *folder_ / "weston.log";
    // Weston's own log, which is polled below, and its standard output go to separate files.
    // --no-config keeps a weston.ini on the machine from changing the session, and --use-pixman
    // renders in software.
    programs_.push_back(std::make_unique<RunningProgram>(
        Installed("weston", "weston"),
        std::vector<std::string>{"DISPLAY=" + inputDisplay_, "XDG_RUNTIME_DIR=" + runtime, "WAYLAND_DISPLAY"},
        std::vector<std::string>{"--backend=x11-backend.so", "--xwayland", "--no-config", "--use-pixman",
                                 "--width=" + std::to_string(kScreenWidth),
                                 "--height=" + std::to_string(kScreenHeight), std::string("--socket=") + kWaylandSocket,
                                 "--log=" + log},
        *folder_ / "weston-output.log"));
    // The path is dropped; the call is made for its exception, which names the missing package.
    Installed("Xwayland", "xwayland");  // weston starts it when the first X program connects

    // Weston says on which display XWayland takes connections.
    const std::string listening = "xserver listening on display :";
    std::string text;
    // The line must be complete before it counts: a log read halfway through a write could end in
    // ":1" when the display is ":12".
    auto said = [&] {
        const std::size_t at = text.find(listening);
        return at != std::string::npos && text.find('\n', at) != std::string::npos;
    };
    WaitUntil(
        [&] {
            text = ReadFile(log);
            // Also stops when Weston has exited, so a failed start is reported at once instead of
            // after the whole timeout. The check below tells the two outcomes apart.
            return said() || !programs_.back()->Running();
        },
        kWindowTimeout);
    if (!said()) {
        throw std::runtime_error("weston did not start XWayland: " + text + ReadFile(*folder_ / "weston-output.log"));
    }
    // The searched text ends in the colon, so stepping back one makes the name start with it:
    // "display :1" and a newline yield ":1". The newline that said() insisted on ends the number.
    const std::size_t number = text.find(listening) + listening.size() - 1;
    programDisplay_ = text.substr(number, text.find_first_not_of(":0123456789", number) - number);
    nested_ = true;

    // Weston's output window covers the outer screen from its top-left
    // corner, so that the outer screen's coordinates are Weston's.
    const Connection outer(inputDisplay_);
    std::optional<ScreenRect> output;
    WaitUntil([&] { return (output = OnlyWindow(outer.get())).has_value(); }, kWindowTimeout);
    // An empty optional is unequal to any rectangle, so a window that never appeared and one in
    // the wrong place both end here.
    if (output != ScreenRect{0, 0, kScreenWidth, kScreenHeight}) {
        throw std::runtime_error("weston's window does not cover the screen " + inputDisplay_ + ": " + text);
    }
    environment_.insert(environment_.end(), {std::string("WAYLAND_DISPLAY=") + kWaylandSocket,
                                             "XDG_RUNTIME_DIR=" + runtime, "GDK_BACKEND"});
}

bool DesktopSession::MeetPointers(XSession& x, int rootX, int rootY) const {
    // Without nesting the program's display is the input display, so there is one pointer and
    // nothing to align.
    if (!nested_) {
        x.MoveTo(rootX, rootY);
        return true;
    }
    // Each try waits a while for the program's display to catch up: the
    // compositor may not have its pointer yet while it starts.
    return WaitUntil(
        [&] {
            // The compositor's pointer moves by the same distance but stops at the edges, so the
            // corners use up any offset. With the outer pointer at x 500 and the inner at 600, the
            // first move leaves the inner at 100; the second would take it to 1379, but it stops
            // at 1279, where the outer one is. One corner alone would not close a gap in that
            // direction.
            x.MoveTo(0, 0);
            x.MoveTo(kScreenWidth - 1, kScreenHeight - 1);
            x.MoveTo(rootX, rootY);
            return WaitUntil([&] { return x.PointerAt(rootX, rootY); }, milliseconds(2000));
        },
        kWindowTimeout);
}

}  // namespace e2e
