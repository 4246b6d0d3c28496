// Ending the real program without the person choosing it: a signal (the
// session's end, the terminal gone, Ctrl+C) or the X server gone under it.
// The unsaved drawing is kept as a file in the state folder, byte for byte
// what Save writes, the program ends promptly, and the next start tells of
// the file once. Drawings that are empty, saved and unchanged, or closed on
// purpose are not kept.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWhiteLayer = 2;
constexpr int kWhiteColour = 7;

// Prompt: well within this, even with the sanitizers on a busy machine.
constexpr milliseconds kExitTimeout{15000};
// How long a start is given to show a box it should not show. The start that
// must show the box (in the same test) shows it well within this.
constexpr milliseconds kNoBoxTimeout{3000};

// Draws a white line across the drawing area and waits until it is
// committed: it shows, and no rubber band follows the pointer any more.
ExpectedLine DrawLine(ScrivelSession& session, double fromY = 0.5, double toY = 0.5) {
    const ScreenRect view = session.viewRect();
    const int x0 = view.width / 4, y0 = static_cast<int>(fromY * view.height);
    const int x1 = 3 * view.width / 4, y1 = static_cast<int>(toY * view.height);
    session.ClickButton(kLineButton);
    session.ClickInView(x0, y0, 1);
    session.ClickInView(x1, y1, 3);
    // A rubber band from the start to here would cross (x0 + x2) / 2, (y0 + y2) / 2.
    const int x2 = view.width / 4, y2 = view.height - 4;
    session.MoveInView(x2, y2);
    const int bandX = x0, bandY = (y0 + y2) / 2;
    const bool committed = WaitUntil(
        [&] {
            const Screenshot shot = session.x().Capture(session.view());
            bool bandShows = false;
            for (int dx = -2; dx <= 2; ++dx) bandShows = bandShows || shot.At(bandX + dx, bandY) != Rgb{};
            return shot.At((x0 + x1) / 2, (y0 + y1) / 2) != Rgb{} && !bandShows;
        },
        kWindowTimeout);
    if (!committed) throw std::runtime_error("the line drawn did not show as a committed line");
    return ExpectedLine{DrawingPointOfPixel(x0, y0, view.width, view.height),
                        DrawingPointOfPixel(x1, y1, view.width, view.height), kWhiteLayer, kWhiteColour};
}

// Presses Ctrl+Z and waits until the line drawn last by DrawLine(session,
// fromY, toY) no longer shows.
void TakeBackLine(ScrivelSession& session, double fromY, double toY) {
    session.KeyIn(session.mainWindow(), "z", {"Control_L"});
    const ScreenRect view = session.viewRect();
    const int x = view.width / 2, y = static_cast<int>((fromY + toY) / 2 * view.height);
    const bool gone = WaitUntil([&] { return session.x().Capture(session.view()).At(x, y) == Rgb{}; }, kWindowTimeout);
    if (!gone) throw std::runtime_error("the line taken back with Ctrl+Z still shows");
}

// A state folder of the test's own ($XDG_STATE_HOME), where the program keeps
// its copies in "scrivel".
class StateFolder {
public:
    std::string Variable() const { return "XDG_STATE_HOME=" + home_.path(); }
    std::string folder() const { return home_ / "scrivel"; }
    // The kept copies' names, sorted.
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder(), error)) {
            const std::string name = entry.path().filename();
            if (name.starts_with("unsaved-") && name.ends_with(".dxf")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    const TempFolder& home() const { return home_; }

private:
    TempFolder home_;
};

class SessionEndTest : public testing::Test {
protected:
    std::unique_ptr<ScrivelSession> Start(FileChooser chooser = FileChooser::Toolkit) {
        return std::make_unique<ScrivelSession>(chooser, std::vector<std::string>{state.Variable()}, BuiltProgram(),
                                                output());
    }
    std::string output() const { return logs / "output"; }
    std::string Said() const { return ReadFile(output()); }

    // Starts the program and checks whether it tells of kept drawings in a
    // box over its dialog; dismisses the box with Return. Then closes it.
    bool StartAndSeeWhetherItTells(milliseconds wait) {
        auto session = Start();
        const auto box = session->x().WaitForWindow("Scrivel", wait, {session->mainWindow()});
        if (box) {
            EXPECT_TRUE(session->x().Activate(*box));
            session->x().Key("Return");
            EXPECT_TRUE(session->x().WaitForGone(*box, kWindowTimeout));
        }
        EXPECT_EQ(session->Close(), std::optional<int>(0)) << Said();
        return box.has_value();
    }

    // Sends the signal and returns how the program ended, if it did in time.
    static std::optional<int> EndWith(ScrivelSession& session, int signalNumber) {
        kill(session.program().pid(), signalNumber);
        return session.program().WaitForExit(kExitTimeout);
    }

    StateFolder state;
    TempFolder logs;
};

// --- Signals

struct SignalCase {
    const char* name;
    int signalNumber;
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class EndedBySignal : public SessionEndTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(EndedBySignal, KeepsTheDrawingAsSaveWritesItAndTellsOnceAtTheNextStart) {
    const SignalCase& c = GetParam();
    std::string expected;
    {
        auto session = Start();
        const ExpectedLine first = DrawLine(*session, 0.3, 0.6);
        const ExpectedLine second = DrawLine(*session, 0.7, 0.4);
        expected = ExpectedDxf({first, second});
        const std::optional<int> status = EndWith(*session, c.signalNumber);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 128 + c.signalNumber) << "it should end by the signal; it said: " << Said();
    }
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << "one copy should be kept in " << state.folder() << "; it said: " << Said();
    const std::string path = state.folder() + "/" + copies.front();
    EXPECT_EQ(ReadFile(path), expected) << "the copy should hold what Save writes for the drawing";
    EXPECT_NE(Said().find("\"" + path + "\""), std::string::npos) << "stderr should name the copy: " << Said();

    EXPECT_TRUE(StartAndSeeWhetherItTells(kWindowTimeout)) << "the next start should tell of the kept drawing";
    EXPECT_FALSE(StartAndSeeWhetherItTells(kNoBoxTimeout)) << "the start after should not tell again";
    EXPECT_EQ(state.Copies(), copies) << "nothing should be opened, moved or deleted";
}

// Taking a shape back changes the drawing: the copy holds it as it stands.
TEST_F(SessionEndTest, AfterCtrlZTheCopyHoldsTheDrawingAsItStands) {
    std::string expected;
    {
        auto session = Start();
        expected = ExpectedDxf({DrawLine(*session, 0.3, 0.6)});
        DrawLine(*session, 0.7, 0.4);
        TakeBackLine(*session, 0.7, 0.4);
        ASSERT_TRUE(EndWith(*session, SIGTERM)) << Said();
    }
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << "one copy should be kept in " << state.folder() << "; it said: " << Said();
    EXPECT_EQ(ReadFile(state.folder() + "/" + copies.front()), expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                                         SignalCase{"SIGINT", SIGINT}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// A signal while a window of the program's own runs its loop over the main
// dialog: the About box, the Save command's chooser (the desktop's, whose
// loop is GTK's, or the toolkit's).
struct OpenWindowCase {
    const char* name;
    FileChooser chooser;
    bool about;  // else the Save command's chooser
};
void PrintTo(const OpenWindowCase& c, std::ostream* out) { *out << c.name; }

class EndedWhileAWindowIsOpen : public SessionEndTest, public testing::WithParamInterface<OpenWindowCase> {};

TEST_P(EndedWhileAWindowIsOpen, StillKeepsTheDrawing) {
    const OpenWindowCase& c = GetParam();
    std::string expected;
    {
        auto session = Start(c.chooser);
        expected = ExpectedDxf({DrawLine(*session)});
        if (c.about) {
            session->ChooseFromWindowMenu("a");
            session->WaitForDialog("About Scrivel");
        } else {
            session->PressSave();
        }
        const std::optional<int> status = EndWith(*session, SIGTERM);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 128 + SIGTERM) << Said();
    }
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << "one copy should be kept in " << state.folder() << "; it said: " << Said();
    EXPECT_EQ(ReadFile(state.folder() + "/" + copies.front()), expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, EndedWhileAWindowIsOpen,
                         testing::Values(OpenWindowCase{"AboutBox", FileChooser::Toolkit, true},
                                         OpenWindowCase{"DesktopChooser", FileChooser::Desktop, false},
                                         OpenWindowCase{"ToolkitChooser", FileChooser::Toolkit, false}),
                         [](const testing::TestParamInfo<OpenWindowCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The X server gone

// With the main dialog alone, and with the desktop's chooser open (GTK has
// a connection of its own to the same server, and its own handlers).
class XServerDies : public SessionEndTest, public testing::WithParamInterface<bool> {};

TEST_P(XServerDies, KeepsTheDrawing) {
    const bool chooserOpen = GetParam();
    std::string expected;
    {
        PrivateXServer server({"-screen", "0", "1280x1024x24"});
        std::unique_ptr<RunningProgram> program;
        {
            const UseDisplay display(server.name());
            auto session = Start(FileChooser::Desktop);
            expected = ExpectedDxf({DrawLine(*session)});
            if (chooserOpen) session->PressSave();
            // The test's own connection goes first: Xlib would end the test
            // too when the server goes.
            program = session->TakeProgram();
        }
        server.Kill();
        const std::optional<int> status = program->WaitForExit(kExitTimeout);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 1) << Said();
    }
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << "one copy should be kept in " << state.folder() << "; it said: " << Said();
    EXPECT_EQ(ReadFile(state.folder() + "/" + copies.front()), expected);
    EXPECT_NE(Said().find(copies.front()), std::string::npos) << "stderr should name the copy: " << Said();
    EXPECT_TRUE(StartAndSeeWhetherItTells(kWindowTimeout)) << "the next start should tell of the kept drawing";
}

INSTANTIATE_TEST_SUITE_P(OpenWindows, XServerDies, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "WithTheDesktopChooserOpen" : "WithTheMainDialogAlone");
});

// --- Drawings that are not kept

struct NotKeptCase {
    const char* name;
    // What the person does with the running program before it ends.
    std::function<void(ScrivelSession&, const TempFolder&)> act;
    bool endsWithSignal;  // else the person ended it on purpose
};
void PrintTo(const NotKeptCase& c, std::ostream* out) { *out << c.name; }

void SaveAs(ScrivelSession& session, const std::string& path) {
    const XWindow chooser = session.PressSave();
    session.EnterPath(chooser, path);
    if (!WaitUntil([&] { return !ReadFile(path).empty(); }, kWindowTimeout)) {
        throw std::runtime_error("the drawing was not saved as " + path);
    }
    if (!session.x().WaitForGone(chooser, kWindowTimeout)) throw std::runtime_error("the chooser stayed open");
}

const NotKeptCase kNotKept[] = {
    {"Empty", [](ScrivelSession&, const TempFolder&) {}, true},
    {"SavedAndUnchanged",
     [](ScrivelSession& session, const TempFolder& folder) {
         DrawLine(session);
         SaveAs(session, folder / "saved.dxf");
     },
     true},
    // Taking back what was drawn since the Save returns to the drawing saved.
    {"UndoneBackToTheSavedDrawing",
     [](ScrivelSession& session, const TempFolder& folder) {
         DrawLine(session);
         SaveAs(session, folder / "saved.dxf");
         DrawLine(session, 0.2, 0.7);
         TakeBackLine(session, 0.2, 0.7);
     },
     true},
    {"CloseButton", [](ScrivelSession& session, const TempFolder&) {
         DrawLine(session);
         session.ClickButton(IDCANCEL);
     },
     false},
    {"EscapeKey", [](ScrivelSession& session, const TempFolder&) {
         DrawLine(session);
         session.KeyIn(session.mainWindow(), "Escape");
     },
     false},
    {"AltF4", [](ScrivelSession& session, const TempFolder&) {
         DrawLine(session);
         session.KeyIn(session.mainWindow(), "F4", {"Alt_L"});
     },
     false},
    {"CloseBox", [](ScrivelSession& session, const TempFolder&) {
         DrawLine(session);
         session.x().CloseLikeWindowManager(session.mainWindow());
     },
     false},
};

class NotKept : public SessionEndTest, public testing::WithParamInterface<NotKeptCase> {};

TEST_P(NotKept, LeavesNoCopyWhereADrawnUnsavedOneIsKept) {
    const NotKeptCase& c = GetParam();
    {
        TempFolder saves;
        auto session = Start();
        c.act(*session, saves);
        const std::optional<int> status = c.endsWithSignal ? EndWith(*session, SIGTERM)
                                                           : session->program().WaitForExit(kExitTimeout);
        ASSERT_TRUE(status) << Said();
        EXPECT_EQ(*status, c.endsWithSignal ? 128 + SIGTERM : 0) << Said();
    }
    EXPECT_EQ(state.Copies(), std::vector<std::string>{}) << "nothing should be kept; it said: " << Said();

    // The positive control: the same start and a drawing changed since (or,
    // for a drawing closed on purpose, the same drawing) ended by a signal,
    // and a copy is kept.
    {
        TempFolder saves;
        auto session = Start();
        if (c.endsWithSignal) c.act(*session, saves);
        DrawLine(*session, 0.2, 0.8);
        ASSERT_TRUE(EndWith(*session, SIGTERM)) << Said();
    }
    EXPECT_EQ(state.Copies().size(), 1u) << "a drawing changed since should be kept; it said: " << Said();
}

INSTANTIATE_TEST_SUITE_P(Endings, NotKept, testing::ValuesIn(kNotKept),
                         [](const testing::TestParamInfo<NotKeptCase>& info) { return std::string(info.param.name); });

// --- A signal while the drawing is being saved

// The signal comes with the Return that saves: whichever the program meets
// first, the target is whole or absent (never a part), no temporary file is
// left, and the drawing is in the saved file or in a kept copy.
TEST_F(SessionEndTest, ASignalDuringASaveLeavesTheTargetWholeAndTheDrawingSavedOrKept) {
    TempFolder saves;
    const std::string target = saves / "drawing.dxf";
    std::string expected;
    {
        auto session = Start();
        expected = ExpectedDxf({DrawLine(*session)});
        const XWindow chooser = session->PressSave();
        session->EnterPath(chooser, target);
        const std::optional<int> status = EndWith(*session, SIGTERM);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 128 + SIGTERM) << Said();
    }
    const std::vector<std::string> saved = saves.Entries();
    const std::vector<std::string> copies = state.Copies();
    if (saved.empty()) {
        ASSERT_EQ(copies.size(), 1u) << "the unsaved drawing should be kept; it said: " << Said();
        EXPECT_EQ(ReadFile(state.folder() + "/" + copies.front()), expected);
    } else {
        EXPECT_EQ(saved, std::vector<std::string>{"drawing.dxf"}) << "only the target should be there";
        EXPECT_EQ(ReadFile(target), expected) << "the target should be whole";
        EXPECT_EQ(copies, std::vector<std::string>{}) << "a saved drawing should not be kept again";
    }
}

// --- A state folder that cannot be written

TEST_F(SessionEndTest, AnUnwritableStateFolderIsNamedOnStderrAndNothingCrashes) {
    // A file where the folder should be: no one, not even root, can make
    // the folder there.
    WriteFile(state.folder(), "in the way");
    auto session = Start();
    DrawLine(*session);
    const std::optional<int> status = EndWith(*session, SIGTERM);
    ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
    EXPECT_EQ(*status, 128 + SIGTERM) << "it should end by the signal, not crash; it said: " << Said();
    EXPECT_NE(Said().find("could not be kept"), std::string::npos) << Said();
    EXPECT_NE(Said().find("\"" + state.folder() + "\""), std::string::npos)
        << "stderr should name the folder: " << Said();
}

}  // namespace
}  // namespace e2e
