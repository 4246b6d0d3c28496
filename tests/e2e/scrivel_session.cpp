/*
 * Runs the real program for a test and drives its windows through the X connection x_. The session
 * constructor starts the program, finds its main dialog and drawing area, and measures both; the
 * click helpers then add those stored positions to their arguments, and the button helper asks
 * layout_, which is worked out from the dialog's size. Saving goes in steps: PressSave returns the
 * chooser, EnterPath types into it, and WaitForReplaceQuestion picks out a further window. Waits
 * are bounded by kWindowTimeout, and a wait that fails throws with a list of the windows present,
 * except in Close, which kills the program instead. The fixture at the end starts a session and
 * checks its exit status in TearDown.
 */
#include "tests/e2e/scrivel_session.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "res/resource_ids.h"
#include "tests/e2e/desktop_session.h"

namespace e2e {

namespace {

namespace fs = std::filesystem;

// GTK cannot start with a backend that does not exist, and FLTK's own
// chooser stands in.
const char* const kNoGtkBackend = "GDK_BACKEND=none";

// How long a person's finger holds a mouse button down in a click.
constexpr milliseconds kClickHold{12};

}  // namespace

std::string NameOf(FileChooser chooser) {
    return chooser == FileChooser::Desktop ? "DesktopChooser" : "ToolkitChooser";
}

// GoogleTest finds this by argument-dependent lookup when it prints a FileChooser, so it has to
// stay in the enum's own namespace.
void PrintTo(FileChooser chooser, std::ostream* out) { *out << NameOf(chooser); }

std::string BuiltProgram() { return SCRIVEL_PROGRAM; }

// previous_ is read before the folder changes, so the destructor can go back. The working folder
// belongs to the whole process: nested objects must end in reverse order of their making.
WorkingFolder::WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() { std::filesystem::current_path(previous_); }

// ---------------------------------------------------------------------------
// Files

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "scrivel-e2e-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the writable buffer of pattern, which
    // afterwards holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename());
    // A directory iterator gives its entries in no specified order; sorting lets tests compare the
    // result with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened makes the first iterator equal to the end iterator, so the
    // result is "", the same as for an empty file.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // The flush brings out errors that buffering would hide until the destructor, such as a full
    // disk. A failed open also ends up here, since the stream is then already in a failed state.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

// ---------------------------------------------------------------------------
// ScrivelSession

ScrivelSession::ScrivelSession(FileChooser chooser, const std::vector<std::string>& environment,
                               const std::string& program, const std::string& outputFile,
                               const DesktopSession* desktop, int desktopDpi)
    : desktop_(desktop),
      x_(desktop ? desktop->programDisplay() : std::string(), desktop ? desktop->inputDisplay() : std::string()) {
    // The desktop chooser keeps its list of recent files there.
    fs::create_directories(home_ / ".local/share");
    std::vector<std::string> variables = environment;
    if (chooser == FileChooser::Toolkit) variables.push_back(kNoGtkBackend);
    // Unless the test sets HOME itself, or unsets it ("HOME").
    const bool homeGiven = std::any_of(environment.begin(), environment.end(), [](const std::string& variable) {
        // The "=" is part of the prefix so that a variable such as HOMEPAGE=x does not count as
        // HOME.
        return variable == "HOME" || variable.starts_with("HOME=");
    });
    if (!homeGiven) variables.push_back("HOME=" + home_.path());
    if (desktop) {
        for (const std::string& variable : desktop->environment()) variables.push_back(variable);
    }
    program_ = std::make_unique<RunningProgram>(program, variables, std::vector<std::string>{}, outputFile);

    const auto main = x_.WaitForWindow("Scrivel", kWindowTimeout);
    if (!main) {
        throw std::runtime_error("Scrivel's main dialog did not show within " +
                                 std::to_string(kWindowTimeout.count()) + " ms; windows: " +
                                 x_.DescribeTopLevels() + (program_->Running() ? "" : "; the program ended"));
    }
    main_ = *main;

    // The drawing area is the dialog's one child X window (the buttons are
    // drawn by the toolkit inside the dialog's own window).
    std::vector<XWindow> children;
    // The lambda assigns to children, so the last look survives the wait. The wait's own result is
    // not needed because the size is checked next.
    WaitUntil([&] { return (children = x_.Children(main_)).size() == 1; }, kWindowTimeout);
    if (children.size() != 1) {
        throw std::runtime_error("the main dialog has " + std::to_string(children.size()) +
                                 " child windows, not the one drawing area");
    }
    view_ = children.front();
    mainRect_ = x_.Geometry(main_);
    viewRect_ = x_.Geometry(view_);
    const ScreenRect screen = x_.Screen();
    // Clicks go to absolute screen positions, so the whole dialog must be on the screen. Touching
    // the edge is allowed: x 0 and width 1280 fit a screen 1280 wide.
    if (mainRect_.x < 0 || mainRect_.y < 0 || mainRect_.x + mainRect_.width > screen.width ||
        mainRect_.y + mainRect_.height > screen.height) {
        throw std::runtime_error("the main dialog (" + std::to_string(mainRect_.width) + " x " +
                                 std::to_string(mainRect_.height) + ") does not fit on the " +
                                 std::to_string(screen.width) + " x " + std::to_string(screen.height) +
                                 " screen; run the tests on a larger one: xvfb-run -a -s \"-screen 0 1280x1024x24\"");
    }

    if (desktop_) {
        // Under openbox a left button pressed and released in the same
        // instant over the drawing area places no point (the window manager
        // holds the press for its click-to-focus and lets it through): a
        // person's click lasts a moment.
        x_.HoldClicks(kClickHold);
        // A person starts once the window manager has made the new window the
        // active one.
        if (!x_.WaitForFocusIn(main_, kWindowTimeout)) {
            throw std::runtime_error("the session did not give the main dialog the keyboard focus; it is on " +
                                     x_.DescribeFocus());
        }
        if (!desktop_->MeetPointers(x_, viewRect_.x + viewRect_.width / 2, viewRect_.y + viewRect_.height / 2)) {
            throw std::runtime_error("the pointer the program sees does not follow the test's pointer");
        }
        // Where the window manager has put the dialog by now.
        mainRect_ = x_.Geometry(main_);
        // The click helpers and layout_ rely on these rectangles, and they are not read again
        // after this, so the dialog must stay where it is for the rest of the session.
        viewRect_ = x_.Geometry(view_);
    }

    const DialogTemplate& dialog = MainDialogTemplate();
    layout_.clientX = mainRect_.x;
    layout_.clientY = mainRect_.y;
    layout_.scaleDpi = desktopDpi;
    // Takes the desktop's scaling out before the base units are computed. With a dialog 450 units
    // wide, 900 pixels at 96 dpi give 900 * 1 * 4 / 450 = 8, and 1800 pixels at 192 dpi give 1800
    // * 0.5 * 4 / 450 = 8 as well.
    const double unscaled = 96.0 / desktopDpi;
    layout_.baseX = static_cast<int>(std::lround(mainRect_.width * unscaled * 4.0 / dialog.cx));
    layout_.baseY = static_cast<int>(std::lround(mainRect_.height * unscaled * 8.0 / dialog.cy));
    // Rounding hides a size that does not fit: 902 pixels over 450 units give 8.02, which becomes
    // 8. Converting back and comparing shows the difference, which would otherwise put clicks
    // beside their controls.
    if (layout_.ClientWidth() != mainRect_.width || layout_.ClientHeight() != mainRect_.height) {
        std::ostringstream message;
        message << "the main dialog is " << mainRect_.width << " x " << mainRect_.height
                << " pixels, which is no whole number of base units for " << dialog.cx << " x "
                << dialog.cy << " dialog units at " << desktopDpi << " dpi";
        throw std::runtime_error(message.str());
    }
}

// Members go in reverse order of declaration: program_ first, then the display connection x_, and
// last home_, whose folder is deleted only then. A constructor that throws releases the members
// already built in the same order.
ScrivelSession::~ScrivelSession() = default;

ScreenRect ScrivelSession::DialogUnitsOnScreen(int x, int y, int cx, int cy) const {
    return layout_.UnitsOnScreen(x, y, cx, cy);
}

ScreenRect ScrivelSession::ControlOnScreen(int controlId) const { return layout_.ControlOnScreen(controlId); }

void ScrivelSession::ClickButton(int controlId) {
    const ScreenRect button = ControlOnScreen(controlId);
    x_.Click(button.x + button.width / 2, button.y + button.height / 2, 1);
}

// The point is not checked against the drawing area's size. With the area at (100, 150), the point
// (10, 20) is clicked at (110, 170) on the screen.
void ScrivelSession::ClickInView(int x, int y, unsigned button) {
    x_.Click(viewRect_.x + x, viewRect_.y + y, button);
}

void ScrivelSession::MoveInView(int x, int y) { x_.MoveTo(viewRect_.x + x, viewRect_.y + y); }

void ScrivelSession::KeyIn(XWindow window, const std::string& keysym, const std::vector<std::string>& modifiers) {
    // x_.Key names no window, so the focus has to be settled before it is called. With a window
    // manager the focus is only waited for; without one the test sets it itself.
    const bool focused = desktop_ ? x_.WaitForFocusIn(window, kWindowTimeout) : x_.Activate(window);
    if (!focused) {
        throw std::runtime_error("cannot give the keyboard focus to \"" + x_.Title(window) + "\"; windows: " +
                                 x_.DescribeTopLevels() + "; the focus is on " + x_.DescribeFocus());
    }
    x_.Key(keysym, modifiers);
}

void ScrivelSession::ChooseFromWindowMenu(const std::string& key) {
    // Listed before the key press, because a menu that opened quickly would otherwise be counted
    // among the old windows and waited for in vain.
    const std::vector<XWindow> before = x_.TopLevels();
    KeyIn(main_, "F10", {"Shift_L"});
    const auto menu = x_.WaitForNewTopLevel(before, kWindowTimeout);
    if (!menu || !x_.Popup(*menu)) {
        throw std::runtime_error("Shift+F10 opened no window menu; windows: " + x_.DescribeTopLevels());
    }
    x_.Key(key);
}

XWindow ScrivelSession::PressSave() {
    ClickButton(kSaveButton);
    return WaitForDialog("Save As");
}

void ScrivelSession::EnterPath(XWindow chooser, const std::string& path) {
    // Unlike KeyIn, this never sets the focus itself, even without a window manager: a chooser
    // that does not take it is a failure.
    if (!x_.WaitForFocusIn(chooser, kWindowTimeout)) {
        throw std::runtime_error("the chooser \"" + x_.Title(chooser) + "\" did not take the keyboard focus; windows: " +
                                 x_.DescribeTopLevels());
    }
    x_.Key("a", {"Control_L"});
    x_.Type(path);
    // Returns right after the key press, without waiting for the file to be written or for a
    // question to show; callers wait for what they expect.
    x_.Key("Return");
}

XWindow ScrivelSession::WaitForReplaceQuestion(XWindow chooser) {
    // GTK's chooser may show its list of names that complete the one typed:
    // a popup, not the question.
    std::vector<XWindow> notTheQuestion{main_, chooser};
    const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
    // Each pass waits at most 500 ms, so the loop can overrun the deadline by about one such
    // slice. A popup joins the excluded windows, or the next pass would find it again. No title is
    // checked: the first other new window that is not a popup is taken as the question.
    while (std::chrono::steady_clock::now() < deadline) {
        const auto window = x_.WaitForNewTopLevel(notTheQuestion, milliseconds(500));
        if (window && !x_.Popup(*window)) return *window;
        if (window) notTheQuestion.push_back(*window);
    }
    throw std::runtime_error("no question whether to replace the file showed within " +
                             std::to_string(kWindowTimeout.count()) + " ms; windows: " + x_.DescribeTopLevels());
}

XWindow ScrivelSession::WaitForDialog(const std::string& title) {
    std::optional<XWindow> window;
    WaitUntil(
        [&] {
            // A zero timeout makes this a single look, leaving the repetition to WaitUntil, which
            // can then also stop as soon as the program has ended.
            window = x_.WaitForWindow(title, milliseconds(0), {main_});
            return window || !program_->Running();
        },
        kWindowTimeout);
    if (!window) {
        // No further waiting: a status means that the program ended early, and none means that the
        // time ran out, which decides the wording of the message.
        const std::optional<int> status = program_->WaitForExit(milliseconds(0));
        throw std::runtime_error("no window \"" + title + "\" showed" +
                                 (status ? "; the program ended with status " + std::to_string(*status)
                                         : " within " + std::to_string(kWindowTimeout.count()) + " ms") +
                                 "; windows: " + x_.DescribeTopLevels());
    }
    return *window;
}

std::optional<int> ScrivelSession::Close() {
    // After TakeProgram there is nothing left to end, so nullopt here does not mean that the
    // program was killed.
    if (!program_) return std::nullopt;
    // A test may already have closed the dialog or ended the program; then only the exit status is
    // collected below.
    if (program_->Running() && x_.Viewable(main_)) x_.CloseLikeWindowManager(main_);
    if (auto status = program_->WaitForExit(kWindowTimeout)) return status;
    program_->Kill();
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// ScrivelTest

ScrivelSession& ScrivelTest::Start(FileChooser chooser, const std::vector<std::string>& environment,
                                   const std::string& program, const DesktopSession* desktop) {
    // If the constructor throws, scrivel keeps its former value, normally null, and TearDown has
    // nothing to close. TearDown checks only the session held last, so call this once per test.
    scrivel = std::make_unique<ScrivelSession>(chooser, environment, program, std::string(), desktop);
    return *scrivel;
}

void ScrivelTest::TearDown() {
    if (!scrivel) return;
    const std::optional<int> status = scrivel->Close();
    // A killed program gives nullopt, which differs from 0 and so fails as well. EXPECT rather
    // than ASSERT lets the function go on to release the session.
    EXPECT_EQ(status, std::optional<int>(0))
        << "Scrivel should end cleanly with status 0 when its window is closed ("
        << (status ? "it ended with " + std::to_string(*status) : std::string("it did not end and was killed"))
        << "; with the sanitizers on, its report is in the output above)";
    scrivel.reset();
}

}  // namespace e2e
