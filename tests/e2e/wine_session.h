#pragma once

// One run of the Windows program, scrivel.exe, under Wine on the test
// display, driven through XSession as a person drives it.
//
// Wine shows each top-level window as one X window that holds the whole
// window, frame and caption included (Wine draws them itself when no window
// manager does), and the controls inside are no X windows of their own. So
// the buttons and the drawing area are found from the main dialog's X window
// and the template's dialog units, never from what the drawing area shows
// (its OpenGL pixels never reach the X screen under Wine).
//
// Wine runs with the prefix named by $WINEPREFIX, whose wineserver the tests
// keep running (a CTest fixture starts it): started anew for each program it
// costs seconds.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/dialog_layout.h"
#include "tests/e2e/scrivel_session.h"
#include "tests/e2e/x_session.h"

namespace e2e {

// Where a path under Linux's root lies for a Windows program under Wine: the
// drive Z: is the root, and the separators are backslashes.
std::string WindowsPathOf(const std::string& linuxPath);

// A Wine program (msiexec, reg) run to its end in the tests' prefix, with
// its exit status (the low eight bits of the Windows exit code) and what it
// printed; a failure of the test when it does not end within `timeout`.
struct WineCommandOutcome {
    int status = -1;
    std::string output;
};
WineCommandOutcome RunWineCommand(const std::vector<std::string>& arguments, milliseconds timeout = kWindowTimeout);

// scrivel.exe run with `arguments` where it says something in a message box
// before any window of its own (titled with the program's name, as a box
// with no main window is): the box waited for, no main dialog seen beside it,
// the box dismissed with Return as a person does, and how the program ended
// (nullopt: it did not end) with what it printed. A failure of the test when
// no box shows, or the program ends before it is dismissed.
struct BoxedRunOutcome {
    std::optional<int> status;
    std::string output;
};
BoxedRunOutcome RunUntilItsBoxIsDismissed(const std::vector<std::string>& arguments);

class WineScrivelSession {
public:
    // Starts scrivel.exe (the build's own, or the one at `windowsProgram`,
    // a Linux path) and waits until its main dialog is shown, centred on the
    // screen.
    WineScrivelSession();
    explicit WineScrivelSession(const std::string& windowsProgram);
    ~WineScrivelSession();
    WineScrivelSession(const WineScrivelSession&) = delete;
    WineScrivelSession& operator=(const WineScrivelSession&) = delete;

    XSession& x() { return x_; }
    RunningProgram& program() { return *program_; }
    XWindow mainWindow() const { return main_; }
    ScreenRect viewRect() const { return viewRect_; }
    // Where the main dialog's control `controlId` is, from its template.
    ScreenRect ControlOnScreen(int controlId) const { return layout_.ControlOnScreen(controlId); }
    const DialogLayout& layout() const { return layout_; }

    void ClickButton(int controlId);  // a left click at the button's centre
    // Drawing-area pixel (x, y), counted from the area's top-left corner.
    void ClickInView(int x, int y, unsigned button);
    void MoveInView(int x, int y);
    // A left click on the close box at the right of the caption.
    void ClickCloseBox();

    // Gives `window` the keyboard focus, then presses the key.
    void KeyIn(XWindow window, const std::string& keysym, const std::vector<std::string>& modifiers = {});

    // Presses Save and returns the system's save dialog once it shows.
    XWindow PressSave();
    // What a person does in the save dialog once it shows: types the
    // Windows path into its file name field and presses Return.
    void EnterPath(XWindow saveDialog, const std::string& windowsPath);
    // The save dialog's question whether to replace an existing file, once
    // it shows: a new window, not one of `before` (the windows there were
    // before the path was entered).
    XWindow WaitForQuestion(const std::vector<XWindow>& before);
    // A window titled `title` that the program opens (other than the main
    // dialog), once it shows.
    XWindow WaitForDialog(const std::string& title);
    // A new window other than those in `known`, once it shows.
    XWindow WaitForNewWindow(const std::vector<XWindow>& known);

    // Ends the program with the close box (if it is still running) and
    // returns how it ended; nullopt when it had to be killed.
    std::optional<int> Close();

private:
    XSession x_;
    std::unique_ptr<RunningProgram> program_;
    XWindow main_ = 0;
    ScreenRect mainRect_;
    ScreenRect viewRect_;
    DialogLayout layout_;
    int frame_ = 0;    // the width of the frame Wine draws round the dialog
    int caption_ = 0;  // the height of its caption
};

// A test with its own scrivel.exe under Wine, which must end with status 0
// when the test is over.
class WineScrivelTest : public testing::Test {
protected:
    WineScrivelSession& Start();
    void TearDown() override;
    std::unique_ptr<WineScrivelSession> scrivel;
};

template <typename Param>
class WineScrivelTestWithParam : public WineScrivelTest, public testing::WithParamInterface<Param> {};

}  // namespace e2e
