#include "tests/e2e/wine_session.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "res/resource_ids.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {

namespace {

// Wine's frame round a dialog is a few pixels wide, and its caption less tall
// than one vertical base unit adds to the dialog's height (291 / 8 pixels).
constexpr int kMostFrame = 8;
constexpr int kMostCaption = 36;

// Which base units and frame make a window of `window` pixels for the
// template: a frame as wide on the left, right and bottom, and the caption
// above. Each base unit more widens the client area by far more than a frame
// is wide, so at most one choice fits; it throws when none or several do.
void SolveFrame(const ScreenRect& window, DialogLayout& layout, int& frame, int& caption) {
    const DialogTemplate& dialog = MainDialogTemplate();
    std::vector<std::string> fits;
    for (int baseX = 1; baseX <= 64; ++baseX) {
        const int sides = window.width - MulDiv(dialog.cx, baseX, 4);
        if (sides < 0 || sides % 2 != 0 || sides / 2 > kMostFrame) continue;
        for (int baseY = 1; baseY <= 128; ++baseY) {
            const int top = window.height - MulDiv(dialog.cy, baseY, 8) - sides;
            if (top <= 0 || top > kMostCaption) continue;
            layout.baseX = baseX;
            layout.baseY = baseY;
            frame = sides / 2;
            caption = top;
            fits.push_back(std::to_string(baseX) + " x " + std::to_string(baseY));
        }
    }
    if (fits.size() != 1) {
        std::ostringstream message;
        message << "the main dialog's window is " << window.width << " x " << window.height << " pixels, which fits "
                << fits.size() << " choices of base units for " << dialog.cx << " x " << dialog.cy
                << " dialog units with a frame of at most " << kMostFrame << " and a caption of at most "
                << kMostCaption << " pixels";
        for (const std::string& fit : fits) message << "; " << fit;
        throw std::runtime_error(message.str());
    }
    layout.conversion = DialogConversion::PositionAndSize;
    layout.clientX = window.x + frame;
    layout.clientY = window.y + frame + caption;
}

}  // namespace

std::string WindowsPathOf(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

WineCommandOutcome RunWineCommand(const std::vector<std::string>& arguments, milliseconds timeout) {
    TempFolder folder;
    const std::string output = folder / "output";
    // Wine's menu builder would copy Start-menu entries into the Linux
    // desktop's menus, outside the prefix.
    const char* overrides = std::getenv("WINEDLLOVERRIDES");
    const std::string noMenus = std::string("WINEDLLOVERRIDES=") + (overrides ? overrides : "") +
                                (overrides && *overrides ? ";" : "") + "winemenubuilder.exe=d";
    RunningProgram program(SCRIVEL_WINE, {noMenus}, arguments, output);
    const std::optional<int> status = program.WaitForExit(timeout);
    if (!status) {
        program.Kill();
        std::string command;
        for (const std::string& argument : arguments) command += " " + argument;
        ADD_FAILURE() << "wine" << command << " did not end within " << timeout.count() << " ms";
        return {};
    }
    return {*status, ReadFile(output)};
}

BoxedRunOutcome RunUntilItsBoxIsDismissed(const std::vector<std::string>& arguments) {
    TempFolder logs;
    std::vector<std::string> words{SCRIVEL_WINDOWS_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    RunningProgram program(SCRIVEL_WINE, {}, words, logs / "output");
    XSession x;
    const std::optional<XWindow> box = x.WaitForWindow("scrivel", kWindowTimeout);
    if (!box) {
        ADD_FAILURE() << "no box showed; windows: " << x.DescribeTopLevels() << "; it said: "
                      << ReadFile(logs / "output");
        return {std::nullopt, ReadFile(logs / "output")};
    }
    EXPECT_TRUE(program.Running()) << "the program should wait until the box is dismissed";
    EXPECT_EQ(x.WaitForWindow("Scrivel", milliseconds(0)), std::nullopt) << "no main dialog should show";
    EXPECT_TRUE(x.Activate(*box));
    x.Key("Return");
    const std::optional<int> status = program.WaitForExit(kWindowTimeout);
    return {status, ReadFile(logs / "output")};
}

WineScrivelSession::WineScrivelSession() : WineScrivelSession(SCRIVEL_WINDOWS_PROGRAM) {}

WineScrivelSession::WineScrivelSession(const std::string& windowsProgram) {
    program_ = std::make_unique<RunningProgram>(SCRIVEL_WINE, std::vector<std::string>{},
                                                std::vector<std::string>{windowsProgram});
    const auto main = x_.WaitForWindow("Scrivel", kWindowTimeout);
    if (!main) {
        throw std::runtime_error("scrivel.exe's main dialog did not show within " +
                                 std::to_string(kWindowTimeout.count()) + " ms; windows: " + x_.DescribeTopLevels() +
                                 (program_->Running() ? "" : "; the program ended"));
    }
    main_ = *main;

    // The program centres its dialog on the screen before it shows it; Wine
    // may map the window first and move it a moment later.
    const ScreenRect screen = x_.Screen();
    const bool centred = WaitUntil([&] {
        mainRect_ = x_.Geometry(main_);
        return std::abs(2 * mainRect_.x + mainRect_.width - screen.width) <= 1 &&
               std::abs(2 * mainRect_.y + mainRect_.height - screen.height) <= 1;
    }, kWindowTimeout);
    if (!centred) {
        throw std::runtime_error("scrivel.exe's main dialog (" + std::to_string(mainRect_.width) + " x " +
                                 std::to_string(mainRect_.height) + " at " + std::to_string(mainRect_.x) + ", " +
                                 std::to_string(mainRect_.y) + ") is not centred on the " +
                                 std::to_string(screen.width) + " x " + std::to_string(screen.height) + " screen");
    }
    SolveFrame(mainRect_, layout_, frame_, caption_);
    viewRect_ = layout_.ControlOnScreen(kDrawingAreaPlaceholder);
}

WineScrivelSession::~WineScrivelSession() = default;

void WineScrivelSession::ClickButton(int controlId) {
    const ScreenRect button = layout_.ControlOnScreen(controlId);
    x_.Click(button.x + button.width / 2, button.y + button.height / 2, 1);
}

void WineScrivelSession::ClickInView(int x, int y, unsigned button) {
    x_.Click(viewRect_.x + x, viewRect_.y + y, button);
}

void WineScrivelSession::MoveInView(int x, int y) { x_.MoveTo(viewRect_.x + x, viewRect_.y + y); }

void WineScrivelSession::ClickCloseBox() {
    // The close box is the caption's last button, a square as tall as the
    // caption, at its right end.
    x_.Click(mainRect_.x + mainRect_.width - frame_ - caption_ / 2 - 1, mainRect_.y + frame_ + caption_ / 2, 1);
}

void WineScrivelSession::KeyIn(XWindow window, const std::string& keysym, const std::vector<std::string>& modifiers) {
    if (!x_.Activate(window)) {
        throw std::runtime_error("cannot give the keyboard focus to \"" + x_.Title(window) + "\"; windows: " +
                                 x_.DescribeTopLevels());
    }
    x_.Key(keysym, modifiers);
}

XWindow WineScrivelSession::PressSave() {
    ClickButton(kSaveButton);
    return WaitForDialog("Save As");
}

void WineScrivelSession::EnterPath(XWindow saveDialog, const std::string& windowsPath) {
    // The dialog puts the keyboard focus in its file name field before it
    // shows. Wine hands every key the program's X windows get to that focus,
    // whichever of them X gives the keys to (without a window manager that
    // is at times still the main dialog, which was clicked last).
    if (!x_.Viewable(saveDialog)) {
        throw std::runtime_error("the save dialog is not shown; windows: " + x_.DescribeTopLevels());
    }
    x_.Type(windowsPath);
    x_.Key("Return");
}

XWindow WineScrivelSession::WaitForQuestion(const std::vector<XWindow>& before) {
    // Tooltips and lists that drop down have no title; the question has
    // one. (Every window Wine manages itself is override-redirect, so that
    // does not tell them apart.)
    std::vector<XWindow> notTheQuestion = before;
    const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto window = x_.WaitForNewTopLevel(notTheQuestion, milliseconds(500));
        if (window && !x_.Title(*window).empty()) return *window;
        if (window) notTheQuestion.push_back(*window);
    }
    throw std::runtime_error("no question whether to replace the file showed within " +
                             std::to_string(kWindowTimeout.count()) + " ms; windows: " + x_.DescribeTopLevels());
}

XWindow WineScrivelSession::WaitForDialog(const std::string& title) {
    const auto window = x_.WaitForWindow(title, kWindowTimeout, {main_});
    if (!window) {
        throw std::runtime_error("no window \"" + title + "\" showed within " +
                                 std::to_string(kWindowTimeout.count()) + " ms; windows: " + x_.DescribeTopLevels());
    }
    return *window;
}

XWindow WineScrivelSession::WaitForNewWindow(const std::vector<XWindow>& known) {
    const auto window = x_.WaitForNewTopLevel(known, kWindowTimeout);
    if (!window) {
        throw std::runtime_error("no new window showed within " + std::to_string(kWindowTimeout.count()) +
                                 " ms; windows: " + x_.DescribeTopLevels());
    }
    return *window;
}

std::optional<int> WineScrivelSession::Close() {
    if (program_->Running() && x_.Viewable(main_)) ClickCloseBox();
    if (auto status = program_->WaitForExit(kWindowTimeout)) return status;
    program_->Kill();
    return std::nullopt;
}

WineScrivelSession& WineScrivelTest::Start() {
    scrivel = std::make_unique<WineScrivelSession>();
    return *scrivel;
}

void WineScrivelTest::TearDown() {
    if (!scrivel) return;
    const std::optional<int> status = scrivel->Close();
    EXPECT_EQ(status, std::optional<int>(0))
        << "scrivel.exe should end with status 0 when its close box is clicked ("
        << (status ? "it ended with " + std::to_string(*status) : std::string("it did not end and was killed")) << ")";
    scrivel.reset();
}

}  // namespace e2e
