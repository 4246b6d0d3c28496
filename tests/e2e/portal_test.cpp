// The desktop portal's Save dialog, which Scrivel shows with
// GTK_USE_PORTAL=1 (as KDE users set it to get their own dialog) and inside
// a sandbox: xdg-desktop-portal with its GTK backend, on a D-Bus session bus
// of the test's own, in a session with a window manager (openbox). The
// dialog belongs to Scrivel's main dialog: it is transient for it, so the
// window manager keeps it above it and centres it over it, wherever the
// main dialog is; and the name typed in it is where the drawing is saved.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "res/resource_ids.h"
#include "tests/e2e/desktop_session.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";

// A D-Bus session bus of the test's own, as a desktop session starts one:
// the portal and its GTK backend are started on it when first asked for,
// with its environment (the session's display, a home and runtime folder
// of the test's own). They end when the bus ends, with the test.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const std::string& display) {
        if (access(kDbusDaemon, X_OK) != 0) {
            throw std::runtime_error(std::string(kDbusDaemon) +
                                     " is not installed; it comes with the Debian package dbus-daemon, which "
                                     "scripts/setup.sh installs (scripts/packages.txt, [test])");
        }
        const std::string runtime = folder_ / "runtime";
        mkdir(runtime.c_str(), 0700);
        mkdir((folder_ / "home").c_str(), 0700);
        const std::string output = folder_ / "bus.log";
        daemon_ = std::make_unique<RunningProgram>(
            kDbusDaemon,
            std::vector<std::string>{"DISPLAY=" + display, "HOME=" + folder_ / "home", "XDG_RUNTIME_DIR=" + runtime,
                                     "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "NO_AT_BRIDGE=1"},
            std::vector<std::string>{"--session", "--nofork", "--print-address=1"}, output);
        // The address is the first line the bus writes.
        WaitUntil(
            [&] {
                const std::string said = ReadFile(output);
                const std::size_t end = said.find('\n');
                if (said.rfind("unix:", 0) == 0 && end != std::string::npos) address_ = said.substr(0, end);
                return !address_.empty() || !daemon_->Running();
            },
            kWindowTimeout);
        if (address_.empty()) throw std::runtime_error("dbus-daemon did not start: " + ReadFile(output));
    }
    ~PrivateSessionBus() {
        kill(daemon_->pid(), SIGTERM);
        if (!daemon_->WaitForExit(kWindowTimeout)) daemon_->Kill();
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }
    std::string log() const { return ReadFile(folder_ / "bus.log"); }

private:
    TempFolder folder_;
    std::unique_ptr<RunningProgram> daemon_;
    std::string address_;
};

void RequireInstalled(const std::string& program, const std::string& package) {
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not installed; it comes with the Debian package "
                                                << package << ", which scripts/setup.sh installs "
                                                << "(scripts/packages.txt, [test])";
}

int CentreX(const ScreenRect& r) { return r.x + r.width / 2; }
int CentreY(const ScreenRect& r) { return r.y + r.height / 2; }

TEST(PortalSaveDialog, IsTransientForTheMainDialogCentredOverItAndSaves) {
    RequireInstalled("/usr/libexec/xdg-desktop-portal", "xdg-desktop-portal");
    RequireInstalled("/usr/libexec/xdg-desktop-portal-gtk", "xdg-desktop-portal-gtk");
    const DesktopSession session(SessionOptions{Desktop::WindowManager});
    const PrivateSessionBus bus(session.programDisplay());
    TempFolder folder;
    const std::string output = folder / "scrivel.log";
    ScrivelSession scrivel(FileChooser::Desktop, {"GTK_USE_PORTAL=1", "DBUS_SESSION_BUS_ADDRESS=" + bus.address()},
                           BuiltProgram(), output, &session);
    XSession& x = scrivel.x();

    const ScreenRect view = scrivel.viewRect();
    scrivel.ClickButton(kLineButton);
    scrivel.ClickInView(0, 0, 1);
    scrivel.ClickInView(view.width - 1, view.height - 1, 3);

    // Away from the screen's middle, where the window manager puts a dialog
    // that belongs to no window, yet not so far that a dialog larger than
    // the main one must be pushed back onto the screen to fit.
    const ScreenRect screen = x.Screen();
    const ScreenRect before = x.Geometry(scrivel.mainWindow());
    const int moveX = screen.width / 2 + 60 - before.width / 2, moveY = screen.height / 2 + 50 - before.height / 2;
    x.MoveWindow(scrivel.mainWindow(), moveX, moveY, milliseconds(0));
    // A person goes on once the window has stopped where it was put.
    ScreenRect main;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const ScreenRect seen = x.Geometry(scrivel.mainWindow());
            x.Settle();
            main = x.Geometry(scrivel.mainWindow());
            return main != before && main == seen;
        },
        kWindowTimeout))
        << "the window manager did not move the main dialog";

    // The Save button where the moved dialog has it.
    const ScreenRect save = scrivel.ControlOnScreen(kSaveButton);
    x.Click(save.x - scrivel.mainRect().x + main.x + save.width / 2,
            save.y - scrivel.mainRect().y + main.y + save.height / 2, 1);
    const XWindow dialog = scrivel.WaitForDialog("Save As");
    EXPECT_EQ(x.TextProperty(dialog, "WM_CLASS").rfind("xdg-desktop-portal-gtk", 0), 0u)
        << "the Save dialog should be the portal's; Scrivel said: " << ReadFile(output);
    EXPECT_EQ(x.TransientFor(dialog), std::optional<XWindow>(scrivel.mainWindow()))
        << "the portal's dialog should be transient for Scrivel's main dialog; the bus said: " << bus.log();

    const ScreenRect shown = x.Geometry(dialog);
    ASSERT_TRUE(shown.x > 0 && shown.y > 0 && shown.x + shown.width < screen.width &&
                shown.y + shown.height < screen.height)
        << "the portal's " << shown.width << " x " << shown.height
        << " dialog had to be pushed to fit on the screen, so its place says nothing";
    // The window manager centres the dialog's frame over the main dialog's,
    // and their title bars are alike.
    EXPECT_NEAR(CentreX(shown), CentreX(main), 3) << "the dialog is at x " << shown.x << ", the main dialog at "
                                                    << main.x;
    EXPECT_NEAR(CentreY(shown), CentreY(main), 3) << "the dialog is at y " << shown.y << ", the main dialog at "
                                                    << main.y;

    // The portal's dialog is GTK's, in the portal's process: it takes Return
    // only a moment after the name changes (Scrivel's own GTK chooser takes
    // it at once). A person whose Return did nothing presses it again.
    const std::string path = folder / "through the portal.dxf";
    scrivel.EnterPath(dialog, path);
    const auto saved = [&] { return !ReadFile(path).empty(); };
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (WaitUntil(saved, milliseconds(1000))) return true;
            if (x.Viewable(dialog)) x.Key("Return");
            return false;
        },
        kWindowTimeout))
        << "nothing was saved at " << path << "; Scrivel said: " << ReadFile(output);
    EXPECT_EQ(ReadFile(path),
              ExpectedDxf({{DrawingPointOfPixel(0, 0, view.width, view.height),
                            DrawingPointOfPixel(view.width - 1, view.height - 1, view.width, view.height), 2, 7}}));
    EXPECT_EQ(scrivel.Close(), std::optional<int>(0)) << ReadFile(output);
}

// Where no portal can be asked (here: no session bus), Scrivel says so on
// stderr and GTK's own chooser, in Scrivel's process, stands in.
TEST(PortalSaveDialog, WithoutAPortalGtksOwnChooserStandsIn) {
    TempFolder folder;
    const std::string output = folder / "scrivel.log";
    ScrivelSession scrivel(FileChooser::Desktop,
                           {"GTK_USE_PORTAL=1", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus"},
                           BuiltProgram(), output);
    const XWindow chooser = scrivel.PressSave();
    EXPECT_EQ(scrivel.x().TextProperty(chooser, "WM_CLASS").rfind("scrivel", 0), 0u)
        << "GTK's chooser in Scrivel's process should stand in";
    EXPECT_EQ(scrivel.x().TransientFor(chooser), std::optional<XWindow>(scrivel.mainWindow()));
    const std::string path = folder / "without a portal.dxf";
    scrivel.EnterPath(chooser, path);
    EXPECT_TRUE(WaitUntil([&] { return !ReadFile(path).empty(); }, kWindowTimeout))
        << "nothing was saved at " << path << "; Scrivel said: " << ReadFile(output);
    EXPECT_NE(ReadFile(output).find("desktop portal"), std::string::npos)
        << "Scrivel should say why the portal's dialog did not show; it said: " << ReadFile(output);
    EXPECT_EQ(scrivel.Close(), std::optional<int>(0)) << ReadFile(output);
}

}  // namespace
}  // namespace e2e
