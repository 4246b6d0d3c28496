// Starting the real program where the display is not what it expects: a
// window manager's property left behind naming a window that is gone, and
// displays where OpenGL cannot draw, on X servers of the test's own.

#include <gtest/gtest.h>


#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/scrivel_session.h"

// After gtest: X11's macros (None, Bool) clash with names in its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {
namespace {

// --- A window manager that died and left its check property behind

// Sets the root window's _NET_SUPPORTING_WM_CHECK to a window that no longer
// exists, as a window manager that died leaves it; puts back what was there
// when it goes.
class StaleWindowManagerCheck {
public:
    StaleWindowManagerCheck() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("cannot open the X display");
        root_ = DefaultRootWindow(display_);
        property_ = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, root_, property_, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data && count == 1) {
            previous_ = *reinterpret_cast<unsigned long*>(data);
        }
        if (data) XFree(data);

        const Window gone = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(display_, gone);
        unsigned long value = gone;
        XChangeProperty(display_, root_, property_, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
        XSync(display_, False);
    }
    ~StaleWindowManagerCheck() {
        if (previous_) {
            XChangeProperty(display_, root_, property_, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&previous_), 1);
        } else {
            XDeleteProperty(display_, root_, property_);
        }
        XCloseDisplay(display_);
    }
    StaleWindowManagerCheck(const StaleWindowManagerCheck&) = delete;
    StaleWindowManagerCheck& operator=(const StaleWindowManagerCheck&) = delete;

private:
    Display* display_;
    Window root_ = 0;
    Atom property_ = 0;
    unsigned long previous_ = 0;
};

class StaleWindowManagerTest : public ScrivelTest {
protected:
    std::unique_ptr<StaleWindowManagerCheck> stale = std::make_unique<StaleWindowManagerCheck>();
};

TEST_F(StaleWindowManagerTest, TheProgramStartsAndWorksNormally) {
    ScrivelSession& session = Start();
    XSession& x = session.x();

    // A line drawn shows in the drawing area.
    const ScreenRect view = session.viewRect();
    session.ClickButton(kLineButton);
    session.ClickInView(view.width / 4, view.height / 2, 1);
    session.ClickInView(3 * view.width / 4, view.height / 2, 3);
    const bool lineShows = WaitUntil(
        [&] {
            const Screenshot shot = x.Capture(session.view());
            return shot.At(view.width / 2, view.height / 2) != Rgb{};
        },
        kWindowTimeout);
    EXPECT_TRUE(lineShows) << "the line drawn should show in the drawing area";

    // The About box opens and closes.
    session.ChooseFromWindowMenu("a");
    const XWindow about = session.WaitForDialog("About Scrivel");
    session.KeyIn(about, "Escape");
    EXPECT_TRUE(x.WaitForGone(about, kWindowTimeout));
    EXPECT_TRUE(session.program().Running());
}

// --- Displays where OpenGL cannot draw

// Counts the windows mapped on a display from now on.
class MapWatch {
public:
    explicit MapWatch(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {
        if (!display_) throw std::runtime_error("cannot open the X display " + displayName);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~MapWatch() { XCloseDisplay(display_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    int Mapped() {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify) ++mapped_;
        }
        return mapped_;
    }

private:
    Display* display_;
    int mapped_ = 0;
};

struct NoOpenGlCase {
    const char* name;
    std::vector<std::string> serverOptions;
    std::vector<std::string> environment;
    const char* whatIsMissing;  // as the message says it
    bool noticedBeforeAnyWindow;
};

void PrintTo(const NoOpenGlCase& c, std::ostream* out) { *out << c.name; }

class NoOpenGlTest : public testing::TestWithParam<NoOpenGlCase> {};

// The program says why it cannot start on stderr and in a message box, for a
// person who started it from the desktop's menu and sees no stderr; the box's
// text can be read on every screen, 8-bit ones too; the box is dismissed with
// a key, as a person does, and the program ends with 1.
TEST_P(NoOpenGlTest, TheProgramSaysWhatIsMissingWhereInABoxAndEndsWithAFailure) {
    const NoOpenGlCase& c = GetParam();
    PrivateXServer server(c.serverOptions);
    const UseDisplay display(server.name());
    MapWatch watch(server.name());
    TempFolder home;
    std::vector<std::string> environment = c.environment;
    environment.insert(environment.end(), {"HOME=" + home.path()});
    const std::string output = home / "output";
    RunningProgram program(SCRIVEL_PROGRAM, environment, {}, output);

    XSession x;
    // Without a main window the box is titled with the program's name.
    const std::optional<XWindow> box = x.WaitForWindow("scrivel", kWindowTimeout);
    const std::string said = ReadFile(output);
    ASSERT_TRUE(box) << "a message box should say why the program cannot start; windows: " << x.DescribeTopLevels()
                     << "; it said: " << said;
    EXPECT_TRUE(program.Running()) << "the program should wait until the box is dismissed";
    if (c.noticedBeforeAnyWindow) {
        EXPECT_EQ(watch.Mapped(), 1) << "the box should be the only window the program shows";
    }
    EXPECT_EQ(x.Children(*box).size(), 0u) << "the box is no dialog with a drawing area";

    // Read back from the screen: words, not bars. The text is right of the
    // icon and above the button row; a word is short runs of ink on the
    // box's own colour, where text drawn wrongly is one solid run per line.
    long ink = 0, area = 0;
    int longestRun = 0;
    const auto readText = [&] {
        const Screenshot shot = x.Capture(*box);
        const Rgb paper = shot.At(shot.width - 3, 3);
        constexpr int kTextLeft = 70, kTop = 10, kButtonRow = 45;
        ink = area = 0;
        longestRun = 0;
        for (int y = kTop; y < shot.height - kButtonRow; ++y) {
            int run = 0;
            for (int x0 = kTextLeft; x0 < shot.width - 3; ++x0, ++area) {
                run = shot.At(x0, y) == paper ? 0 : run + 1;
                ink += run > 0;
                longestRun = std::max(longestRun, run);
            }
        }
        return ink > area / 200;
    };
    WaitUntil(readText, kWindowTimeout);
    EXPECT_GT(ink, area / 200) << "the box should show its text";
    EXPECT_LT(ink, area / 4) << "the text should be words on the box's colour, not filled boxes";
    EXPECT_LT(longestRun, 40) << "no stroke of a letter is that long: the text is drawn as bars";

    ASSERT_TRUE(x.Activate(*box));
    x.Key("Return");
    const std::optional<int> status = program.WaitForExit(kWindowTimeout);
    const std::string saidInTheEnd = ReadFile(output);
    ASSERT_TRUE(status) << "the program should end once the box is dismissed; it said: " << saidInTheEnd;
    EXPECT_EQ(*status, 1) << saidInTheEnd;
    EXPECT_NE(saidInTheEnd.find("\"" + server.name() + "\""), std::string::npos)
        << "the message should name the display: " << saidInTheEnd;
    EXPECT_NE(saidInTheEnd.find(c.whatIsMissing), std::string::npos) << saidInTheEnd;
    EXPECT_NE(saidInTheEnd.find("Scrivel: cannot start"), std::string::npos)
        << "the program should say that it ends: " << saidInTheEnd;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoOpenGlTest,
    testing::Values(
        NoOpenGlCase{"ServerWithoutGlx", {"-extension", "GLX", "-screen", "0", "1280x1024x24"}, {},
                     "has no GLX extension", true},
        NoOpenGlCase{"EightBitScreen", {"-screen", "0", "800x600x8"}, {}, "8-bit PseudoColor", true},
        // The server takes no indirect contexts (Xvfb's default), so a client
        // that asks for one gets a pixel format but no context. The layer
        // shows the dialog before making the context, since the context
        // needs the dialog's X window.
        NoOpenGlCase{"ContextRefused", {"-screen", "0", "1280x1024x24"}, {"LIBGL_ALWAYS_INDIRECT=1"},
                     "made no OpenGL context", false}),
    [](const testing::TestParamInfo<NoOpenGlCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
