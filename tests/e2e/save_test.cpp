// Drawing with the pointer and saving through the real file chooser: the file
// must hold, byte for byte, the line that the clicked pixels make.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "res/resource_ids.h"
#include "tests/e2e/desktop_session.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

// White is the current colour from the start: layer 2, DXF colour 7.
constexpr int kWhiteLayer = 2;
constexpr int kWhiteColour = 7;

struct Pixel {
    int x;
    int y;
};

// A save replaces the file in one step (rename), so once it is there it is whole.
bool WaitForFile(const std::string& path) {
    return WaitUntil([&] { return std::filesystem::exists(path); }, kWindowTimeout);
}

// The program runs in a German locale: the desktop's chooser switches the
// process to the environment's locale, and the file must still carry points,
// not commas, in its numbers.
const std::vector<std::string> kCommaLocale{"LC_ALL=de_DE.UTF-8"};

// The program runs in `folder`, where a bare name lands.
class SaveTest : public ScrivelTestWithParam<FileChooser> {
protected:
    void SetUp() override { Start(GetParam(), kCommaLocale); }

    // A drawing-area pixel at a fraction of the area's width and height.
    Pixel At(double fx, double fy) const {
        const ScreenRect view = scrivel->viewRect();
        return Pixel{static_cast<int>(fx * view.width), static_cast<int>(fy * view.height)};
    }

    DrawingPoint PointOf(Pixel pixel) const {
        const ScreenRect view = scrivel->viewRect();
        return DrawingPointOfPixel(pixel.x, pixel.y, view.width, view.height);
    }

    // Line tool, left release at `from`, right release at `to`.
    ExpectedLine DrawLine(Pixel from, Pixel to) {
        scrivel->ClickButton(kLineButton);
        scrivel->ClickInView(from.x, from.y, 1);
        scrivel->ClickInView(to.x, to.y, 3);
        return ExpectedLine{PointOf(from), PointOf(to), kWhiteLayer, kWhiteColour};
    }

    // Save, a new file's path typed into the chooser, Return.
    void SaveAndExpect(const std::string& path, const std::string& expected) {
        scrivel->EnterPath(scrivel->PressSave(), path);
        ASSERT_TRUE(WaitForFile(path)) << path << " was not written";
        EXPECT_EQ(ReadFile(path), expected) << "in " << path;
    }

    // Save, with `typed` entered where the file it names exists: the
    // question whether to replace it, declined. Returns the chooser, back.
    XWindow SaveAndDeclineReplacing(const std::string& typed) {
        const XWindow chooser = scrivel->PressSave();
        scrivel->EnterPath(chooser, typed);
        const XWindow question = scrivel->WaitForReplaceQuestion(chooser);
        scrivel->KeyIn(question, "Escape");  // No
        EXPECT_TRUE(scrivel->x().WaitForGone(question, kWindowTimeout)) << "Escape should answer No";
        return scrivel->WaitForDialog("Save As");
    }

    TempFolder folder;
    const WorkingFolder workingFolder{folder.path()};
};

std::string ChooserName(const testing::TestParamInfo<FileChooser>& info) { return NameOf(info.param); }

// A name typed without any extension is saved with ".dxf"; an extension
// typed is kept, whatever it is. (No name typed is the start of one already
// there, which a chooser would offer to complete.)
TEST_P(SaveTest, WritesTheLineTheClicksMakeUnderTheNameTypedWithDxfWhenItHasNoExtension) {
    const ExpectedLine line = DrawLine(At(0.21, 0.27), At(0.83, 0.71));
    const struct {
        std::string typed;
        std::string saved;
    } names[] = {{"sketch1", "sketch1.dxf"}, {"plan.DXF", "plan.DXF"}, {"cut.r12", "cut.r12"}};
    for (const auto& name : names) {
        scrivel->EnterPath(scrivel->PressSave(), folder / name.typed);
        ASSERT_TRUE(WaitForFile(folder / name.saved)) << name.typed << " was not saved as " << name.saved;
        EXPECT_EQ(ReadFile(folder / name.saved), ExpectedDxf({line})) << "in " << name.saved;
    }
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"cut.r12", "plan.DXF", "sketch1.dxf"}))
        << "exactly the files named, and no temporary file left behind";
}

// "sketch1" typed where sketch1.dxf exists: the question is about
// sketch1.dxf; declined, the chooser is back on the name typed and nothing
// is written; agreed, sketch1.dxf is replaced and no "sketch1" made.
TEST_P(SaveTest, ANameWithoutAnExtensionIsAskedAboutAndReplacedWithDxf) {
    const std::string path = folder / "sketch1.dxf";
    const std::string old = "what was there before\n";
    WriteFile(path, old);
    const ExpectedLine line = DrawLine(At(0.4, 0.3), At(0.1, 0.8));

    const XWindow chooserAgain = SaveAndDeclineReplacing(folder / "sketch1");
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sketch1.dxf"});

    // The name typed is still there: Return takes it again. (The window
    // manager would give GTK's chooser the focus back; the test stands in.)
    if (GetParam() == FileChooser::Desktop) scrivel->x().Activate(chooserAgain);
    ASSERT_TRUE(scrivel->x().WaitForFocusIn(chooserAgain, kWindowTimeout));
    scrivel->KeyIn(chooserAgain, "Return");
    scrivel->KeyIn(scrivel->WaitForReplaceQuestion(chooserAgain), "Return");  // Yes
    WaitUntil([&] { return ReadFile(path) != old; }, kWindowTimeout);
    EXPECT_EQ(ReadFile(path), ExpectedDxf({line}));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sketch1.dxf"});
}

TEST_P(SaveTest, ABareNameIsSavedInTheWorkingFolder) {
    const ExpectedLine line = DrawLine(At(0.3, 0.6), At(0.7, 0.2));
    scrivel->EnterPath(scrivel->PressSave(), "bare.dxf");
    ASSERT_TRUE(WaitForFile(folder / "bare.dxf"));
    EXPECT_EQ(ReadFile(folder / "bare.dxf"), ExpectedDxf({line}));
}

// Started where nothing can be written (as from a launcher that starts
// programs in a system folder), the chooser opens in the home folder, where
// a bare name lands. /proc takes no new file even from root.
class UnwritableWorkingFolderTest : public ScrivelTestWithParam<FileChooser> {
protected:
    void SetUp() override { Start(GetParam()); }
    const WorkingFolder workingFolder{"/proc"};
};

TEST_P(UnwritableWorkingFolderTest, ABareNameIsSavedInTheHomeFolder) {
    scrivel->ClickButton(kCircleButton);
    scrivel->ClickInView(scrivel->viewRect().width / 2, scrivel->viewRect().height / 2, 1);
    scrivel->ClickInView(scrivel->viewRect().width / 3, scrivel->viewRect().height / 2, 3);
    scrivel->EnterPath(scrivel->PressSave(), "sketch1");
    const std::string saved = scrivel->home() / "sketch1.dxf";
    EXPECT_TRUE(WaitForFile(saved)) << saved << " was not written";
}

INSTANTIATE_TEST_SUITE_P(Choosers, UnwritableWorkingFolderTest,
                         testing::Values(FileChooser::Desktop, FileChooser::Toolkit),
                         [](const testing::TestParamInfo<FileChooser>& info) { return NameOf(info.param); });

TEST_P(SaveTest, AFullPathIntoAnotherFolderIsSavedThere) {
    const ExpectedLine line = DrawLine(At(0.2, 0.2), At(0.4, 0.9));
    TempFolder other;
    std::filesystem::create_directory(other / "out");
    SaveAndExpect(other / "out/a.dxf", ExpectedDxf({line}));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

TEST_P(SaveTest, CancelWritesNothingAndKeepsTheDrawing) {
    const ExpectedLine line = DrawLine(At(0.63, 0.12), At(0.08, 0.94));
    const XWindow chooser = scrivel->PressSave();
    scrivel->KeyIn(chooser, "Escape");
    ASSERT_TRUE(scrivel->x().WaitForGone(chooser, kWindowTimeout)) << "Escape should cancel the chooser";

    // The next chooser shows only once the cancelled Save has returned.
    const XWindow again = scrivel->PressSave();
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{}) << "a cancelled Save writes nothing";
    scrivel->EnterPath(again, folder / "after-cancel.dxf");
    ASSERT_TRUE(WaitForFile(folder / "after-cancel.dxf"));
    EXPECT_EQ(ReadFile(folder / "after-cancel.dxf"), ExpectedDxf({line}));
}

TEST_P(SaveTest, AnExistingFileIsReplacedOnlyOnceTheUserAgrees) {
    const std::string path = folder / "existing.dxf";
    const std::string old = "what was there before\n";
    WriteFile(path, old);
    const ExpectedLine line = DrawLine(At(0.5, 0.5), At(0.9, 0.1));

    // Declined: the chooser is back, and the file is untouched.
    const XWindow chooserAgain = SaveAndDeclineReplacing(path);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"existing.dxf"});

    // Typed over, as a bare name this time, once the chooser has the focus
    // back. FLTK's chooser is a new window that takes the focus itself; GTK's
    // gets it from the window manager, as the window under a closed one, and
    // the test stands in for that (there is none on the test display).
    if (GetParam() == FileChooser::Desktop) scrivel->x().Activate(chooserAgain);
    scrivel->EnterPath(chooserAgain, "existing.dxf");
    scrivel->KeyIn(scrivel->WaitForReplaceQuestion(chooserAgain), "Return");  // Yes
    WaitUntil([&] { return ReadFile(path) != old; }, kWindowTimeout);
    EXPECT_EQ(ReadFile(path), ExpectedDxf({line}));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"existing.dxf"});
}

TEST_P(SaveTest, AShapeInProgressStaysInProgressAndIsNotSaved) {
    const ExpectedLine first = DrawLine(At(0.1, 0.2), At(0.3, 0.4));
    const Pixel secondStart = At(0.55, 0.35);
    scrivel->ClickInView(secondStart.x, secondStart.y, 1);

    SaveAndExpect(folder / "one.dxf", ExpectedDxf({first}));

    // The chooser came and went; the right release still ends the line begun.
    const Pixel secondEnd = At(0.95, 0.85);
    scrivel->ClickInView(secondEnd.x, secondEnd.y, 3);
    const ExpectedLine second{PointOf(secondStart), PointOf(secondEnd), kWhiteLayer, kWhiteColour};
    SaveAndExpect(folder / "two.dxf", ExpectedDxf({first, second}));
}

INSTANTIATE_TEST_SUITE_P(Choosers, SaveTest, testing::Values(FileChooser::Desktop, FileChooser::Toolkit),
                         ChooserName);

// --- The sessions people run the program in

struct SessionCase {
    SessionOptions session;
    std::vector<std::string> environment;  // what the person set besides
    std::string name;
};

void PrintTo(const SessionCase& session, std::ostream* out) { *out << session.name; }

// The program is started in a session of the test's own, as that session
// starts its programs; the session's window manager or compositor gives the
// keyboard focus.
class SaveInASessionTest : public ScrivelTestWithParam<SessionCase> {
protected:
    void SetUp() override {
        desktop = std::make_unique<DesktopSession>(GetParam().session);
        Start(FileChooser::Desktop, GetParam().environment, BuiltProgram(), desktop.get());
    }

    std::unique_ptr<DesktopSession> desktop;
    TempFolder folder;
};

// Drawn with the pointer, saved through the chooser under the full path
// typed over its name field, and the file holds the line the clicks make.
TEST_P(SaveInASessionTest, TheLineDrawnIsSavedUnderThePathTyped) {
    const ScreenRect view = scrivel->viewRect();
    const int x0 = view.width / 5, y0 = view.height / 3, x1 = view.width * 4 / 5, y1 = view.height * 5 / 6;
    scrivel->ClickButton(kLineButton);
    scrivel->ClickInView(x0, y0, 1);
    scrivel->ClickInView(x1, y1, 3);
    const std::string path = folder / "drawn.dxf";
    scrivel->EnterPath(scrivel->PressSave(), path);
    ASSERT_TRUE(WaitForFile(path)) << path << " was not written; the program "
                                   << (scrivel->program().Running() ? "runs on" : "ended");
    EXPECT_EQ(ReadFile(path),
              ExpectedDxf({{DrawingPointOfPixel(x0, y0, view.width, view.height),
                            DrawingPointOfPixel(x1, y1, view.width, view.height), kWhiteLayer, kWhiteColour}}));
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SaveInASessionTest,
    testing::Values(
        // GDK_BACKEND unset, as a Wayland session leaves it: GTK's chooser
        // on XWayland's display, over the program's window.
        SessionCase{{Desktop::Wayland}, {}, "Wayland"},
        // GTK is told to show its windows to the compositor, away from the
        // program's: FLTK's chooser stands in.
        SessionCase{{Desktop::Wayland}, {"GDK_BACKEND=wayland"}, "WaylandWithGdkBackendWayland"},
        SessionCase{{Desktop::WindowManager}, {}, "WindowManager"}),
    [](const testing::TestParamInfo<SessionCase>& info) { return info.param.name; });

// --- Many openings of the desktop's chooser in one session

// Another X client that makes and destroys top-level windows as fast as the
// server takes them, on a thread of its own, for as long as it lives.
class WindowChurn {
public:
    WindowChurn() : thread_([this] { Run(); }) {}
    ~WindowChurn() {
        stop_ = true;
        thread_.join();
    }
    WindowChurn(const WindowChurn&) = delete;
    WindowChurn& operator=(const WindowChurn&) = delete;
    long windowsMade() const { return made_; }

private:
    void Run() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        while (!stop_) {
            const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 20, 20, 0, 0, 0);
            XMapWindow(display, window);
            XDestroyWindow(display, window);
            XSync(display, False);
            ++made_;
        }
        XCloseDisplay(display);
    }
    std::atomic<bool> stop_{false};
    std::atomic<long> made_{0};
    std::thread thread_;
};

constexpr int kSavesInALoop = 20;
constexpr int kOpeningsAmidChurn = 50;

class DesktopChooserLoopTest : public ScrivelTest {
protected:
    void SetUp() override { Start(FileChooser::Desktop); }
    TempFolder folder;
};

// Each save writes the whole drawing under the name typed; the chooser opens
// again and again in the one process.
TEST_F(DesktopChooserLoopTest, ManySavesInOneSessionEachWriteTheDrawing) {
    const ScreenRect view = scrivel->viewRect();
    scrivel->ClickButton(kLineButton);
    scrivel->ClickInView(view.width / 4, view.height / 4, 1);
    scrivel->ClickInView(view.width * 3 / 4, view.height / 2, 3);
    const std::string expected =
        ExpectedDxf({{DrawingPointOfPixel(view.width / 4, view.height / 4, view.width, view.height),
                      DrawingPointOfPixel(view.width * 3 / 4, view.height / 2, view.width, view.height), kWhiteLayer,
                      kWhiteColour}});
    const WindowChurn churn;
    for (int i = 0; i < kSavesInALoop; ++i) {
        const std::string path = folder / ("save-" + std::to_string(i) + ".dxf");
        scrivel->EnterPath(scrivel->PressSave(), path);
        ASSERT_TRUE(WaitForFile(path)) << path << " was not written";
        ASSERT_EQ(ReadFile(path), expected) << "in " << path;
    }
    EXPECT_TRUE(scrivel->program().Running());
}

// While another program makes and destroys windows all the time, the chooser
// opens and is cancelled many times: every opening sees windows come and go,
// and the program lives on.
TEST_F(DesktopChooserLoopTest, TheChooserOpensAgainAndAgainWhileWindowsComeAndGo) {
    const WindowChurn churn;
    for (int i = 0; i < kOpeningsAmidChurn; ++i) {
        const long before = churn.windowsMade();
        const XWindow chooser = scrivel->PressSave();
        ASSERT_TRUE(scrivel->x().WaitForFocusIn(chooser, kWindowTimeout)) << "opening " << i;
        scrivel->x().Key("Escape");
        ASSERT_TRUE(scrivel->x().WaitForGone(chooser, kWindowTimeout)) << "opening " << i;
        ASSERT_GT(churn.windowsMade(), before) << "no window came and went during opening " << i;
        ASSERT_TRUE(scrivel->program().Running()) << "the program ended at opening " << i;
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

// --- A large drawing

// 3,000 lines: 6,000 vertices, each placed by a click.
constexpr int kLinesInALargeDrawing = 3000;

class LargeDrawingSaveTest : public ScrivelTestWithParam<FileChooser> {
protected:
    void SetUp() override { Start(GetParam()); }
    TempFolder folder;
};

// A person who clicks Save starts typing the name as soon as the chooser
// shows, whatever the size of the drawing. The chooser takes the keyboard
// focus a moment later (later still while the owner's refresh draws a large
// drawing); the keys typed before that reach it too, and the name arrives
// whole, in place of the name the chooser offers.
TEST_P(LargeDrawingSaveTest, TheNameTypedAsSoonAsTheChooserShowsArrivesWhole) {
    const ScreenRect view = scrivel->viewRect();
    scrivel->ClickButton(kLineButton);
    std::vector<ExpectedLine> lines;
    const int columns = view.width - 40;
    for (int i = 0; i < kLinesInALargeDrawing; ++i) {
        const int x0 = 10 + i % columns, y0 = 10 + (i / columns) * (view.height - 20) / 6;
        const int x1 = x0 + 25, y1 = y0 + (view.height - 20) / 7;
        scrivel->ClickInView(x0, y0, 1);
        scrivel->ClickInView(x1, y1, 3);
        lines.push_back({DrawingPointOfPixel(x0, y0, view.width, view.height),
                         DrawingPointOfPixel(x1, y1, view.width, view.height), kWhiteLayer, kWhiteColour});
    }

    const std::string path = folder / "large.dxf";
    scrivel->PressSave();
    scrivel->x().Type(path);
    scrivel->x().Key("Return");
    ASSERT_TRUE(WaitForFile(path)) << path << " was not written: the keys typed did not all reach the chooser";
    EXPECT_EQ(ReadFile(path), ExpectedDxf(lines));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"large.dxf"});
}

INSTANTIATE_TEST_SUITE_P(Choosers, LargeDrawingSaveTest,
                         testing::Values(FileChooser::Desktop, FileChooser::Toolkit), ChooserName);

// --- A folder that cannot be written

// Where the write fails. The desktop's chooser (GTK) refuses a folder that
// does not exist before the program sees the path; /proc exists, and no file
// can be made in it, not even by root.
struct UnwritablePlace {
    FileChooser chooser;
    bool missingFolder;  // else /proc
    std::string name;
};

void PrintTo(const UnwritablePlace& place, std::ostream* out) { *out << place.name; }

class SaveErrorTest : public ScrivelTestWithParam<UnwritablePlace> {
protected:
    void SetUp() override { Start(GetParam().chooser, kCommaLocale); }
    TempFolder folder;
};

TEST_P(SaveErrorTest, ShowsTheErrorWritesNothingAndTheDrawingCanBeSavedElsewhere) {
    const ScreenRect view = scrivel->viewRect();
    const int x0 = view.width / 3, y0 = view.height / 5, x1 = view.width / 2, y1 = view.height - 7;
    scrivel->ClickButton(kLineButton);
    scrivel->ClickInView(x0, y0, 1);
    scrivel->ClickInView(x1, y1, 3);

    const std::string badPath =
        GetParam().missingFolder ? folder / "a-missing-folder-with-a-rather-long-name/drawing.dxf"
                                 : "/proc/scrivel-e2e-drawing-with-a-long-name-that-runs-on.dxf";
    scrivel->EnterPath(scrivel->PressSave(), badPath);

    // The message box carries the main dialog's caption.
    const XWindow error = scrivel->WaitForDialog("Scrivel");
    // The message names the path and the reason; it must fit on the screen
    // to be read, however long the path.
    const ScreenRect box = scrivel->x().Geometry(error);
    const ScreenRect screen = scrivel->x().Screen();
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, screen.width);
    EXPECT_FALSE(std::filesystem::exists(badPath));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{}) << "nothing made, not even the folder";
    scrivel->KeyIn(error, "Return");
    ASSERT_TRUE(scrivel->x().WaitForGone(error, kWindowTimeout)) << "Return should close the message box";
    ASSERT_TRUE(scrivel->program().Running());

    const std::string goodPath = folder / "saved.dxf";
    scrivel->EnterPath(scrivel->PressSave(), goodPath);
    ASSERT_TRUE(WaitForFile(goodPath));
    EXPECT_EQ(ReadFile(goodPath),
              ExpectedDxf({{DrawingPointOfPixel(x0, y0, view.width, view.height),
                            DrawingPointOfPixel(x1, y1, view.width, view.height), kWhiteLayer, kWhiteColour}}));
}

INSTANTIATE_TEST_SUITE_P(
    Places, SaveErrorTest,
    testing::Values(UnwritablePlace{FileChooser::Toolkit, true, "MissingFolderToolkitChooser"},
                    UnwritablePlace{FileChooser::Toolkit, false, "ProcFolderToolkitChooser"},
                    UnwritablePlace{FileChooser::Desktop, false, "ProcFolderDesktopChooser"}),
    [](const testing::TestParamInfo<UnwritablePlace>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
