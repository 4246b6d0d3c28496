// The Windows program, scrivel.exe, under Wine, driven with real pointer and
// key events: drawing with every tool in every colour, saving through the
// system's save dialog with a full Windows path typed in, the About box
// through the system menu, and every way of ending it. Its files are compared
// byte for byte with what the clicks must give, and with what the Linux
// program saves for the same clicks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export/dxf_writer.h"
#include "model/drawing_tools.h"
#include "model/palette.h"
#include "platform/windows_api.h"
#include "res/resource_ids.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/kept_drawing.h"
#include "tests/e2e/menu_ways.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/scrivel_session.h"
#include "tests/e2e/wine_session.h"

namespace e2e {
namespace {

constexpr unsigned kLeft = 1;
constexpr unsigned kRight = 3;

// A release in the drawing area, at a fraction of its width and height.
struct Release {
    double fx;
    double fy;
    unsigned button;
};

struct Pixel {
    int x;
    int y;
};

Pixel PixelAt(const ScreenRect& view, double fx, double fy) {
    return Pixel{static_cast<int>(fx * view.width), static_cast<int>(fy * view.height)};
}

Point PointOf(const ScreenRect& view, Pixel pixel) {
    const DrawingPoint point = DrawingPointOfPixel(pixel.x, pixel.y, view.width, view.height);
    Point stored;
    stored.x = point.x;
    stored.y = point.y;
    return stored;
}

// A save replaces the file in one step, so once it is there it is whole.
bool WaitForFile(const std::string& path) {
    return WaitUntil([&] { return std::filesystem::exists(path); }, kWindowTimeout);
}

// One shape drawn with one tool in one colour.
struct ToolCase {
    const char* name;
    int toolButton;
    DrawMode mode;
    int colourButton;
    const PaletteColour* colour;
    std::vector<Release> releases;
};

void PrintTo(const ToolCase& tool, std::ostream* out) { *out << tool.name; }

const ToolCase kToolCases[] = {
    {"Line", kLineButton, ModeLine, kRedButton, &Red, {{0.21, 0.27, kLeft}, {0.83, 0.71, kRight}}},
    {"Rectangle", kRectangleButton, ModeRectangle, kGreenButton, &Green, {{0.15, 0.2, kLeft}, {0.7, 0.9, kRight}}},
    {"Circle", kCircleButton, ModeCircle, kBlueButton, &Blue, {{0.5, 0.5, kLeft}, {0.65, 0.3, kRight}}},
    {"LineLoop", kLineLoopButton, ModeLineLoop, kOrangeButton, &Orange,
     {{0.1, 0.1, kLeft}, {0.9, 0.2, kLeft}, {0.6, 0.8, kLeft}, {0.3, 0.7, kRight}}},
    {"LineStrip", kLineStripButton, ModeLineStrip, kYellowButton, &Yellow,
     {{0.2, 0.9, kLeft}, {0.4, 0.1, kLeft}, {0.6, 0.9, kLeft}, {0.8, 0.1, kRight}}},
    {"LineInWhite", kLineButton, ModeLine, kWhiteButton, &White, {{0.6, 0.1, kLeft}, {0.05, 0.95, kRight}}},
};

// Presses the tool's and the colour's buttons in scrivel.exe and makes the
// releases in its drawing area; makes the same drawing with `expected`, the
// tools themselves, to compare the saved file with.
void DrawInWine(WineScrivelSession& scrivel, const ToolCase& tool, DrawingTools& expected) {
    const ScreenRect view = scrivel.viewRect();
    scrivel.ClickButton(tool.toolButton);
    scrivel.ClickButton(tool.colourButton);
    expected.SelectMode(tool.mode);
    expected.SelectColour(*tool.colour);
    for (const Release& release : tool.releases) {
        const Pixel pixel = PixelAt(view, release.fx, release.fy);
        scrivel.ClickInView(pixel.x, pixel.y, release.button);
        if (release.button == kLeft) {
            expected.LeftReleaseAt(PointOf(view, pixel));
        } else {
            expected.RightReleaseAt(PointOf(view, pixel));
        }
    }
}

class WineTest : public WineScrivelTest {
protected:
    void SetUp() override {
        expected.SelectColour(White);
        Start();
    }

    // Draws every case of `tools` and returns what the file must hold now:
    // all that was drawn in the test so far.
    std::string Draw(const std::vector<ToolCase>& tools) {
        for (const ToolCase& tool : tools) DrawInWine(*scrivel, tool, expected);
        return DxfTextOf(expected.store());
    }

    // Save, the full Windows path of `path` typed into the save dialog, Return.
    void Save(const std::string& path) { scrivel->EnterPath(scrivel->PressSave(), WindowsPathOf(path)); }

    TempFolder folder;
    DrawingTools expected;  // the same drawing, made with the tools directly
};

// The typical road: the Line tool, a left release at a quarter of the way
// across and down, a right release at three quarters, Save to a full path.
TEST_F(WineTest, TheLineClickedIsSavedUnderTheFullPathTyped) {
    const ScreenRect view = scrivel->viewRect();
    const Pixel from = PixelAt(view, 0.25, 0.25);
    const Pixel to = PixelAt(view, 0.75, 0.75);
    scrivel->ClickButton(kLineButton);
    scrivel->ClickInView(from.x, from.y, kLeft);
    scrivel->MoveInView((from.x + to.x) / 2, from.y);
    scrivel->ClickInView(to.x, to.y, kRight);

    Save(folder / "road.dxf");
    ASSERT_TRUE(WaitForFile(folder / "road.dxf")) << "nothing was saved at " << WindowsPathOf(folder / "road.dxf");
    const DrawingPoint start = DrawingPointOfPixel(from.x, from.y, view.width, view.height);
    const DrawingPoint end = DrawingPointOfPixel(to.x, to.y, view.width, view.height);
    EXPECT_EQ(ReadFile(folder / "road.dxf"), ExpectedDxf({{start, end, 2, 7}}));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"road.dxf"}) << "no temporary file is left behind";
}

class WineToolTest : public WineScrivelTestWithParam<ToolCase> {
protected:
    void SetUp() override { Start(); }
    TempFolder folder;
};

TEST_P(WineToolTest, TheShapeDrawnIsSavedInItsColour) {
    const ToolCase& tool = GetParam();
    DrawingTools expected;
    expected.SelectColour(White);
    DrawInWine(*scrivel, tool, expected);
    ASSERT_EQ(expected.store().generation.commits, 1u) << "the releases should make exactly one shape";

    const std::string path = folder / (std::string(tool.name) + ".dxf");
    scrivel->EnterPath(scrivel->PressSave(), WindowsPathOf(path));
    ASSERT_TRUE(WaitForFile(path)) << "nothing was saved at " << WindowsPathOf(path);
    EXPECT_EQ(ReadFile(path), DxfTextOf(expected.store()));
}

INSTANTIATE_TEST_SUITE_P(EveryTool, WineToolTest, testing::ValuesIn(kToolCases),
                         [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// The save dialog asks before it replaces a file; once the user agrees, the
// file holds the drawing as it is now. A name typed without an extension
// ("sketch1") is saved with ".dxf", the dialog's default extension, and the
// question is about that name (there is no "sketch1").
struct ReplaceCase {
    const char* name;
    const char* typed;
    const char* saved;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.typed; }

class WineReplaceTest : public WineTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(WineReplaceTest, AnExistingFileIsReplacedOnceTheUserAgrees) {
    const std::string typed = folder / GetParam().typed;
    const std::string path = folder / GetParam().saved;
    const std::string first = Draw({kToolCases[0]});
    Save(typed);
    ASSERT_TRUE(WaitForFile(path)) << WindowsPathOf(typed) << " was not saved as " << GetParam().saved;

    const std::string both = Draw({kToolCases[2]});
    const XWindow saveDialog = scrivel->PressSave();
    const std::vector<XWindow> before = scrivel->x().TopLevels();
    scrivel->EnterPath(saveDialog, WindowsPathOf(typed));
    const XWindow question = scrivel->WaitForQuestion(before);
    EXPECT_EQ(ReadFile(path), first) << "the file is unchanged while the question is open";
    scrivel->x().Key("y");  // "Yes"
    ASSERT_TRUE(scrivel->x().WaitForGone(question, kWindowTimeout)) << "Y should answer the question with Yes";
    ASSERT_TRUE(scrivel->x().WaitForGone(saveDialog, kWindowTimeout)) << "the save dialog should close after Yes";
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(path) == both; }, kWindowTimeout))
        << "the file should hold both shapes; it holds:\n"
        << ReadFile(path);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{GetParam().saved});
}

INSTANTIATE_TEST_SUITE_P(Names, WineReplaceTest,
                         testing::Values(ReplaceCase{"WithTheExtension", "again.dxf", "again.dxf"},
                                         ReplaceCase{"WithoutAnExtension", "sketch1", "sketch1.dxf"}),
                         [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// F1 while the About box waits: the help box belongs to the About box, so
// once it closes the main dialog still takes no clicks: Save and Close do
// nothing until About is closed; then the same click on Save opens the save
// dialog.
TEST_F(WineTest, F1OverTheAboutBoxLeavesTheMainDialogWaitingForAbout) {
    XSession& x = scrivel->x();
    const std::vector<XWindow> before = x.TopLevels();
    AskForSystemMenu(*scrivel, MenuWay::ShiftF10, scrivel->layout().UnitsOnScreen(61, 150, 1, 1));
    scrivel->WaitForNewWindow(before);  // the system menu
    x.Key("Up");
    x.Key("Return");
    const XWindow about = scrivel->WaitForDialog("About Scrivel");
    x.Key("F1");
    const XWindow help = scrivel->WaitForDialog("Scrivel");
    x.Key("Return");
    ASSERT_TRUE(x.WaitForGone(help, kWindowTimeout)) << "Return should close the help box";

    scrivel->ClickButton(kSaveButton);
    scrivel->ClickButton(IDCANCEL);
    x.Key("Escape");
    ASSERT_TRUE(x.WaitForGone(about, kWindowTimeout)) << "Escape should close the About box";
    EXPECT_TRUE(scrivel->program().Running()) << "Close acted while the About box waited";
    EXPECT_FALSE(x.WaitForWindow("Save As", milliseconds(0), {scrivel->mainWindow()}))
        << "Save acted while the About box waited";

    const XWindow saveDialog = scrivel->PressSave();
    x.Key("Escape");
    EXPECT_TRUE(x.WaitForGone(saveDialog, kWindowTimeout));
    EXPECT_TRUE(scrivel->program().Running());
}

// Every way to the system menu that F1's help names. Wine's system menu has
// an "About Wine" entry of its own, which takes the letter A first; the
// program's "About Scrivel..." is the menu's last entry, one step up from the
// first.
class WineMenuTest : public WineScrivelTestWithParam<MenuWay> {
protected:
    void SetUp() override { Start(); }
};

TEST_P(WineMenuTest, OpensTheSystemMenuWhoseAboutEntryOpensTheAboutBoxWhichEscapeCloses) {
    XSession& x = scrivel->x();
    const std::vector<XWindow> before = x.TopLevels();
    // Between the button column and the drawing area.
    AskForSystemMenu(*scrivel, GetParam(), scrivel->layout().UnitsOnScreen(61, 150, 1, 1));
    scrivel->WaitForNewWindow(before);  // the system menu
    x.Key("Up");
    x.Key("Return");
    const XWindow about = scrivel->WaitForDialog("About Scrivel");
    x.Key("Escape");
    EXPECT_TRUE(x.WaitForGone(about, kWindowTimeout)) << "Escape should close the About box";
    EXPECT_TRUE(scrivel->program().Running());
    EXPECT_TRUE(x.Viewable(scrivel->mainWindow()));
}

INSTANTIATE_TEST_SUITE_P(AsF1Says, WineMenuTest, testing::ValuesIn(kEveryMenuWay),
                         [](const testing::TestParamInfo<MenuWay>& info) { return NameOf(info.param); });

// Every way of ending the program, each with a drawing and a shape in
// progress, ends it with status 0 and asks nothing.
enum class Ending { EscapeKey, CloseButton, CloseBox };

std::string NameOf(Ending ending) {
    switch (ending) {
    case Ending::EscapeKey: return "EscapeKey";
    case Ending::CloseButton: return "CloseButton";
    case Ending::CloseBox: return "CloseBox";
    }
    return "Unknown";
}

void PrintTo(Ending ending, std::ostream* out) { *out << NameOf(ending); }

class WineEndingTest : public WineScrivelTestWithParam<Ending> {
protected:
    void SetUp() override { Start(); }
};

TEST_P(WineEndingTest, EndsTheProgramWithStatusZero) {
    const ScreenRect view = scrivel->viewRect();
    scrivel->ClickButton(kLineButton);
    scrivel->ClickInView(view.width / 3, view.height / 3, kLeft);
    scrivel->ClickInView(view.width / 2, view.height / 2, kRight);
    scrivel->ClickButton(kLineStripButton);
    scrivel->ClickInView(20, 20, kLeft);

    switch (GetParam()) {
    case Ending::EscapeKey:
        scrivel->KeyIn(scrivel->mainWindow(), "Escape");
        break;
    case Ending::CloseButton:
        scrivel->ClickButton(IDCANCEL);  // "Close"
        break;
    case Ending::CloseBox:
        scrivel->ClickCloseBox();
        break;
    }
    const std::optional<int> status = scrivel->program().WaitForExit(kWindowTimeout);
    ASSERT_TRUE(status) << "the program did not end; windows: " << scrivel->x().DescribeTopLevels();
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, WineEndingTest, testing::Values(Ending::EscapeKey, Ending::CloseButton, Ending::CloseBox),
                         [](const testing::TestParamInfo<Ending>& info) { return NameOf(info.param); });

// The same drawing, clicked in the Linux program and in scrivel.exe under
// Wine and saved by each: the two files are the same, byte for byte.
//
// The two drawing areas differ in size (the dialog fonts differ, and so do
// the ways a control's dialog units become pixels), so the same drawing
// points lie at different pixels. Only the points both pixel grids hold
// exactly can be clicked in both: here the left edge, x = 0, at heights of
// whole fifths, which both areas' heights divide into.
struct SharedRelease {
    double fy;  // from the top, a whole number of fifths
    unsigned button;
};

struct SharedShape {
    int toolButton;
    int colourButton;
    std::vector<SharedRelease> releases;
};

const SharedShape kSharedDrawing[] = {
    {kLineButton, kRedButton, {{0.2, kLeft}, {0.8, kRight}}},
    {kRectangleButton, kGreenButton, {{0.4, kLeft}, {0.6, kRight}}},
    {kCircleButton, kBlueButton, {{0.6, kLeft}, {0.2, kRight}}},
    {kLineLoopButton, kOrangeButton, {{0.8, kLeft}, {0.2, kLeft}, {0.6, kRight}}},
    {kLineStripButton, kYellowButton, {{0.2, kLeft}, {0.6, kLeft}, {0.4, kRight}}},
    {kLineButton, kWhiteButton, {{0.4, kLeft}, {0.2, kRight}}},
};

// The pixel row `fy` of the way down an area `height` pixels tall; fails the
// test when it is no whole row.
int SharedRow(double fy, int height) {
    const double row = fy * height;
    const int whole = static_cast<int>(row + 0.5);
    EXPECT_NEAR(row, whole, 1e-9) << "a drawing area " << height << " pixels tall has no row at " << fy
                                  << " of its height";
    return whole;
}

template <typename Session>
void DrawSharedDrawing(Session& session) {
    const ScreenRect view = session.viewRect();
    for (const SharedShape& shape : kSharedDrawing) {
        session.ClickButton(shape.toolButton);
        session.ClickButton(shape.colourButton);
        for (const SharedRelease& release : shape.releases) {
            session.ClickInView(0, SharedRow(release.fy, view.height), release.button);
        }
    }
}

TEST(SameBytes, TheSameDrawingSavedByTheLinuxAndTheWindowsProgramIsTheSameFile) {
    TempFolder folder;
    const std::string linuxPath = folder / "linux.dxf";
    const std::string windowsPath = folder / "windows.dxf";
    {
        ScrivelSession linux;
        DrawSharedDrawing(linux);
        linux.EnterPath(linux.PressSave(), linuxPath);
        ASSERT_TRUE(WaitForFile(linuxPath)) << "the Linux program saved nothing at " << linuxPath;
        EXPECT_EQ(linux.Close(), std::optional<int>(0));
    }
    {
        WineScrivelSession windows;
        DrawSharedDrawing(windows);
        windows.EnterPath(windows.PressSave(), WindowsPathOf(windowsPath));
        ASSERT_TRUE(WaitForFile(windowsPath)) << "scrivel.exe saved nothing at " << WindowsPathOf(windowsPath);
        EXPECT_EQ(windows.Close(), std::optional<int>(0));
    }
    const std::string saved = ReadFile(linuxPath);
    EXPECT_NE(saved.find("CIRCLE"), std::string::npos) << "the Linux program's file lacks the drawing:\n" << saved;
    EXPECT_EQ(ReadFile(windowsPath), saved);
}

// --- The session's end

// %LOCALAPPDATA%\Scrivel of the test's Wine prefix, as a Linux path.
std::string KeptDrawingsFolder() {
    namespace fs = std::filesystem;
    const char* prefix = std::getenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    const fs::path users = fs::path(prefix ? prefix : std::string(home ? home : "") + "/.wine") / "drive_c/users";
    std::error_code error;
    for (const auto& user : fs::directory_iterator(users, error)) {
        if (user.path().filename() != "Public" && fs::is_directory(user.path() / "AppData/Local")) {
            return (user.path() / "AppData/Local/Scrivel").string();
        }
    }
    return (users / "unknown/AppData/Local/Scrivel").string();
}

std::vector<std::string> KeptCopies(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("unsaved-") && name.ends_with(".dxf")) names.push_back(name);
    }
    return names;
}

// Whether the program tells of kept drawings in a box over its dialog as it
// starts, within `wait`; the box is dismissed with Return, and the program
// closed.
bool StartsTellingOfKeptDrawings(milliseconds wait) {
    WineScrivelSession session;
    const auto box = session.x().WaitForWindow("Scrivel", wait, {session.mainWindow()});
    if (box) {
        session.KeyIn(*box, "Return");
        EXPECT_TRUE(session.x().WaitForGone(*box, kWindowTimeout));
    }
    EXPECT_EQ(session.Close(), std::optional<int>(0));
    return box.has_value();
}

// The copies are kept in the prefix every test shares: none may be left for
// the tests after to be told of.
class WineSessionEndTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::remove_all(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    const std::string folder = KeptDrawingsFolder();
};

// The session ends as Windows ends it: WM_QUERYENDSESSION, then
// WM_ENDSESSION, to every top-level window (wineboot --end-session sends
// them). An unsaved drawing is kept as Save writes it; a saved, unchanged one
// is not.
TEST_F(WineSessionEndTest, TheSessionsEndKeepsTheUnsavedDrawingAndTheNextStartTellsOnce) {
    std::string expected;
    {
        WineScrivelSession session;
        const ScreenRect view = session.viewRect();
        const Pixel from = PixelAt(view, 0.25, 0.5);
        const Pixel to = PixelAt(view, 0.75, 0.25);
        session.ClickButton(kLineButton);
        session.ClickInView(from.x, from.y, kLeft);
        session.ClickInView(to.x, to.y, kRight);
        expected = ExpectedDxf({{DrawingPointOfPixel(from.x, from.y, view.width, view.height),
                                 DrawingPointOfPixel(to.x, to.y, view.width, view.height), 2, 7}});
        // The About box shows once the clicks before it are handled.
        const std::vector<XWindow> before = session.x().TopLevels();
        session.KeyIn(session.mainWindow(), "space", {"Alt_L"});
        session.WaitForNewWindow(before);
        session.x().Key("Up");
        session.x().Key("Return");
        const XWindow about = session.WaitForDialog("About Scrivel");
        session.x().Key("Escape");
        ASSERT_TRUE(session.x().WaitForGone(about, kWindowTimeout));

        RunningProgram endSession(SCRIVEL_WINE, {}, {"wineboot", "--end-session"});
        const std::optional<int> status = session.program().WaitForExit(kWindowTimeout);
        ASSERT_TRUE(status) << "the program should end with the session; windows: "
                            << session.x().DescribeTopLevels();
        EXPECT_EQ(*status, 0);
        EXPECT_TRUE(endSession.WaitForExit(kWindowTimeout));
    }
    const std::vector<std::string> copies = KeptCopies(folder);
    ASSERT_EQ(copies.size(), 1u) << "one copy should be kept in " << folder;
    EXPECT_EQ(ReadFile(folder + "/" + copies.front()), expected) << "the copy should hold what Save writes";

    EXPECT_TRUE(StartsTellingOfKeptDrawings(kWindowTimeout)) << "the next start should tell of the kept drawing";
    EXPECT_FALSE(StartsTellingOfKeptDrawings(milliseconds(3000))) << "the start after should not tell again";

    // A drawing saved and unchanged is not kept.
    {
        TempFolder saves;
        WineScrivelSession session;
        const ScreenRect view = session.viewRect();
        session.ClickButton(kLineButton);
        session.ClickInView(view.width / 4, view.height / 4, kLeft);
        session.ClickInView(view.width / 2, view.height / 4, kRight);
        session.EnterPath(session.PressSave(), WindowsPathOf(saves / "saved.dxf"));
        ASSERT_TRUE(WaitForFile(saves / "saved.dxf"));
        RunningProgram endSession(SCRIVEL_WINE, {}, {"wineboot", "--end-session"});
        ASSERT_TRUE(session.program().WaitForExit(kWindowTimeout));
        endSession.WaitForExit(kWindowTimeout);
    }
    EXPECT_EQ(KeptCopies(folder), copies) << "a saved drawing should not be kept";
}

// A kept copy in the state folder: Return at the box that asks whether to
// continue it loads its shapes, and Save through the system's save dialog
// writes the kept file's very bytes. (The shapes and their colours in the
// view are checked on Windows by app_windows_tests; the picture of Wine's
// GL child window is not read back here.)
TEST_F(WineSessionEndTest, ReturnAtTheNextStartContinuesTheKeptDrawingAndSaveWritesItsBytes) {
    const std::string kept = KeptDrawingText();
    std::filesystem::create_directories(folder);
    WriteFile(folder + "/unsaved-2026-01-02-03-04-05.dxf", kept);
    WineScrivelSession session;
    const auto box = session.x().WaitForWindow("Scrivel", kWindowTimeout, {session.mainWindow()});
    ASSERT_TRUE(box) << "no box asked about the kept drawing; windows: " << session.x().DescribeTopLevels();
    session.KeyIn(*box, "Return");
    ASSERT_TRUE(session.x().WaitForGone(*box, kWindowTimeout));

    TempFolder saves;
    session.EnterPath(session.PressSave(), WindowsPathOf(saves / "continued.dxf"));
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(saves / "continued.dxf") == kept; }, kWindowTimeout))
        << "Save should write the kept file's bytes";
    EXPECT_EQ(session.Close(), std::optional<int>(0));
}

// --- A start that fails

// On an X server without GLX, Wine's OpenGL offers no pixel format: the
// program says why in a box (a Windows program has no console to say it
// on), and ends with status 1 once the box is dismissed with a key.
TEST(WineStartFailure, WithoutOpenGlABoxSaysWhyAndTheProgramEndsWithOne) {
    PrivateXServer server({"-extension", "GLX", "-screen", "0", "1280x1024x24"});
    const UseDisplay display(server.name());
    const BoxedRunOutcome outcome = RunUntilItsBoxIsDismissed({});
    ASSERT_TRUE(outcome.status) << "the program should end once the box is dismissed";
    EXPECT_EQ(*outcome.status, 1);
    EXPECT_NE(outcome.output.find("Scrivel: cannot start: its drawing area needs OpenGL"), std::string::npos)
        << outcome.output;
}

}  // namespace
}  // namespace e2e
