#pragma once

// The sessions people run Scrivel in, each on an X server of the test's own:
// a bare X display; one with a window manager (openbox), which places the
// windows and gives the keyboard focus; and a Wayland session (Weston with
// XWayland), where X programs run on XWayland's display beside the
// compositor.
//
// The Wayland session is Weston nested in the test's X server (its X11
// backend) with --xwayland: the program runs on XWayland's display with
// WAYLAND_DISPLAY set, as a session sets it. Input goes to the outer X
// server (XTest), which Weston passes on to its windows as a person's
// pointer and keyboard; XTest sent to XWayland itself would not take that
// road. Weston's pointer and XWayland's root window have the outer server's
// coordinates: Weston's window covers the outer screen from its top-left
// corner. Weston's X11 backend moves its pointer by how far the outer
// pointer moves, from wherever its own pointer starts: MeetPointers brings
// the two together.
//
// Everything the session starts ends with it. A program a session needs that
// is not installed fails the test, naming the package that brings it.

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/private_x_server.h"
#include "tests/e2e/x_session.h"

namespace e2e {

class TempFolder;


enum class Desktop {
    WindowManager,  // openbox on an X server
    Wayland,        // Weston nested in an X server, with XWayland
};

struct SessionOptions {
    Desktop desktop = Desktop::WindowManager;
};

class DesktopSession {
public:
    explicit DesktopSession(const SessionOptions& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The display the program's windows are on, where the test looks at them.
    const std::string& programDisplay() const { return programDisplay_; }
    // The display the test's pointer and keys go to.
    const std::string& inputDisplay() const { return inputDisplay_; }
    // The variables the session sets for the programs started in it
    // ("NAME=value"; a bare "NAME" is a variable the session does not set).
    const std::vector<std::string>& environment() const { return environment_; }

    // Makes the pointer the program sees follow the test's pointer, and
    // leaves it at (rootX, rootY), over one of the program's windows: in a
    // Wayland session the outer pointer is pushed into two opposite corners,
    // where the compositor's pointer stops at the screen's edge and the two
    // meet, until the program's display sees the pointer where it was sent.
    // False when it never does.
    bool MeetPointers(XSession& x, int rootX, int rootY) const;

private:
    void StartWindowManager();
    void StartWayland();
    std::string Started(const std::string& what) const;  // its log, for messages

    bool nested_ = false;

    std::unique_ptr<TempFolder> folder_;  // the session's runtime folder and logs
    std::unique_ptr<PrivateXServer> server_;
    std::vector<std::unique_ptr<RunningProgram>> programs_;  // ended last first
    std::string programDisplay_;
    std::string inputDisplay_;
    std::vector<std::string> environment_;
};

std::string NameOf(const SessionOptions& options);

}  // namespace e2e
