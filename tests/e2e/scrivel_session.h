#pragma once

// One run of the real Scrivel program on the test display, driven through
// XSession: its main dialog and drawing area found, its buttons and drawing
// area reached by pointer, its Save command's file chooser filled in by keys.
// Every helper throws std::runtime_error, with what it waited for and which
// windows there were, when the program does not get there in time.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/dialog_layout.h"
#include "tests/e2e/x_session.h"

namespace e2e {

class DesktopSession;

// Generous: the machine is shared, and the sanitizer build starts slowly.
inline constexpr milliseconds kWindowTimeout{30000};

// Which chooser the Save command shows: the desktop's (GTK 3), or FLTK's own,
// which stands in where GTK cannot start, as with a GDK_BACKEND that names a
// backend there is not.
enum class FileChooser { Desktop, Toolkit };
std::string NameOf(FileChooser chooser);
void PrintTo(FileChooser chooser, std::ostream* out);

// A folder of the test's own under the system's temporary folder, removed
// with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Entries() const;  // names of what is in it, sorted

private:
    std::string path_;
};

// The program this build made.
std::string BuiltProgram();

// The test process's working folder is `folder` for this object's lifetime:
// the one a program started meanwhile gets (a bare name saved lands there;
// under Wine, as a shortcut's working folder).
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

std::string ReadFile(const std::string& path);  // the bytes; "" when there is no such file
void WriteFile(const std::string& path, const std::string& bytes);

class ScrivelSession {
public:
    // Starts the program with a private, empty $HOME (so the chooser's
    // recent files and the toolkit's preferences are the test's own) and
    // waits until its main dialog and drawing area are shown. `environment`
    // adds to or replaces the test's own variables ("NAME=value" each), or
    // removes one ("NAME"; HOME too).
    // `program` is the one this build made unless another is named (the
    // one a package installed). `outputFile`, when named, takes the
    // program's stdout and stderr. In a `desktop` session the program
    // starts as that session starts its programs, and its window manager
    // gives the keyboard focus; without one it runs on the test's display,
    // with no window manager. `desktopDpi` is the DPI the display asks
    // programs to lay themselves out for, which the dialog is scaled to.
    explicit ScrivelSession(FileChooser chooser = FileChooser::Desktop,
                            const std::vector<std::string>& environment = {},
                            const std::string& program = BuiltProgram(), const std::string& outputFile = {},
                            const DesktopSession* desktop = nullptr, int desktopDpi = 96);
    ~ScrivelSession();
    ScrivelSession(const ScrivelSession&) = delete;
    ScrivelSession& operator=(const ScrivelSession&) = delete;

    XSession& x() { return x_; }
    RunningProgram& program() { return *program_; }
    // Hands the running program over, so that the session (and its
    // connection to the display) can end while the program goes on.
    std::unique_ptr<RunningProgram> TakeProgram() { return std::move(program_); }
    XWindow mainWindow() const { return main_; }
    XWindow view() const { return view_; }
    ScreenRect viewRect() const { return viewRect_; }
    ScreenRect mainRect() const { return mainRect_; }
    // The dialog font's base units at 96 dpi, worked out from the dialog's
    // size in pixels, which is its 450 x 291 units converted through them
    // and scaled to the desktop's DPI.
    int baseUnitX() const { return layout_.baseX; }
    int baseUnitY() const { return layout_.baseY; }

    // A rectangle in dialog units (relative to the dialog's client area) in
    // root-window pixels, converted corner by corner as the dialog does.
    ScreenRect DialogUnitsOnScreen(int x, int y, int cx, int cy) const;
    // Where the main dialog's control `controlId` is, from its template.
    ScreenRect ControlOnScreen(int controlId) const;

    void ClickButton(int controlId);  // a left click at the button's centre
    // Drawing-area pixel (x, y), counted from the area's top-left corner.
    void ClickInView(int x, int y, unsigned button);
    void MoveInView(int x, int y);

    // Gives `window` the keyboard focus (in a session, waits until the
    // window manager has given it), then presses the key.
    void KeyIn(XWindow window, const std::string& keysym, const std::vector<std::string>& modifiers = {});
    // Opens the main dialog's window menu with Shift+F10, waits until it
    // shows and presses `key` in it; throws when the menu never shows.
    void ChooseFromWindowMenu(const std::string& key);

    // Presses Save and returns the file chooser once it shows.
    XWindow PressSave();
    // What a person does in the chooser, which must have taken the keyboard
    // focus: selects the whole text of its name field, types `path` (a full
    // path or a bare name) over it and presses Return.
    void EnterPath(XWindow chooser, const std::string& path);
    // The question whether to replace an existing file, once it shows: a new
    // window other than the main dialog and the chooser.
    XWindow WaitForReplaceQuestion(XWindow chooser);
    // A window titled `title` that the program opens (other than the main
    // dialog, which may share the title).
    XWindow WaitForDialog(const std::string& title);

    // Ends the program the way the window manager's close button does (if it
    // is still running) and returns how it ended; nullopt when it had to be
    // killed.
    std::optional<int> Close();

    // The program's $HOME.
    const TempFolder& home() const { return home_; }

private:
    TempFolder home_;
    const DesktopSession* desktop_;
    XSession x_;
    std::unique_ptr<RunningProgram> program_;
    XWindow main_ = 0;
    XWindow view_ = 0;
    ScreenRect mainRect_;
    ScreenRect viewRect_;
    DialogLayout layout_;
};

// A test with its own Scrivel, which must end cleanly when the test is over:
// exit status 0, so that a sanitizer's report in the program fails the test.
class ScrivelTest : public testing::Test {
protected:
    ScrivelSession& Start(FileChooser chooser = FileChooser::Desktop,
                          const std::vector<std::string>& environment = {},
                          const std::string& program = BuiltProgram(),
                          const DesktopSession* desktop = nullptr);
    void TearDown() override;
    std::unique_ptr<ScrivelSession> scrivel;
};

template <typename Param>
class ScrivelTestWithParam : public ScrivelTest, public testing::WithParamInterface<Param> {};

}  // namespace e2e
