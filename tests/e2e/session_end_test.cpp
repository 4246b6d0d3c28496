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
#include "tests/e2e/kept_drawings.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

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

const NotKeptCase kNotKept[] = {
    {"Empty", [](ScrivelSession&, const TempFolder&) {}, true},
    {"SavedAndUnchanged",
     [](ScrivelSession& session, const TempFolder& folder) {
         DrawLine(session);
         SaveAs(session, folder / "saved.dxf");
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
