// Ending the real program without the person choosing it: a signal (the
// session's end, the terminal gone, Ctrl+C) or the X server gone under it.
// The unsaved drawing is kept as a file in the state folder, byte for byte
// what Save writes, the program ends promptly, and the next start tells of
// the file once. Drawings that are empty, saved and unchanged, or closed on
// purpose are not kept.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
#include "tests/export/permission_bits.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Presses Ctrl+Z and waits until the line drawn last by DrawLine(session,
// fromY, toY) no longer shows.
void TakeBackLine(ScrivelSession& session, double fromY, double toY) {
    session.KeyIn(session.mainWindow(), "z", {"Control_L"});
    const ScreenRect view = session.viewRect();
    const int x = view.width / 2, y = static_cast<int>((fromY + toY) / 2 * view.height);
    const bool gone = WaitUntil([&] { return session.x().Capture(session.view()).At(x, y) == Rgb{}; }, kWindowTimeout);
    if (!gone) throw std::runtime_error("the line taken back with Ctrl+Z still shows");
}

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
    const std::string path = OneCopyHolding(expected);
    ASSERT_FALSE(path.empty());
    const std::vector<std::string> copies = state.Copies();
    EXPECT_EQ(ModeOf(path), 0600u) << "the copy should be its owner's alone";
    EXPECT_EQ(ModeOf(state.folder()), 0700u) << "the folder made for it should be its owner's alone";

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

// The other signals whose default ends a program, some with a core dump:
// each keeps the drawing too, and the program then ends as the signal would
// have ended it.
class EndedByAnotherSignal : public SessionEndTest, public testing::WithParamInterface<SignalCase> {
protected:
    // No core file from the signals that dump one: the program inherits
    // the limit.
    void SetUp() override {
        getrlimit(RLIMIT_CORE, &coreLimit_);
        const rlimit none{0, coreLimit_.rlim_max};
        setrlimit(RLIMIT_CORE, &none);
    }
    void TearDown() override { setrlimit(RLIMIT_CORE, &coreLimit_); }

private:
    rlimit coreLimit_{};
};

TEST_P(EndedByAnotherSignal, KeepsTheDrawingAndEndsByThatSignal) {
    const SignalCase& c = GetParam();
    std::string expected;
    {
        auto session = Start();
        expected = ExpectedDxf({DrawLine(*session)});
        const std::optional<int> status = EndWith(*session, c.signalNumber);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 128 + c.signalNumber) << "it should end by the signal; it said: " << Said();
    }
    OneCopyHolding(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedByAnotherSignal,
    testing::Values(SignalCase{"SIGQUIT", SIGQUIT}, SignalCase{"SIGUSR1", SIGUSR1}, SignalCase{"SIGUSR2", SIGUSR2},
                    SignalCase{"SIGALRM", SIGALRM}, SignalCase{"SIGVTALRM", SIGVTALRM},
                    SignalCase{"SIGPROF", SIGPROF}, SignalCase{"SIGXCPU", SIGXCPU}, SignalCase{"SIGXFSZ", SIGXFSZ},
                    SignalCase{"SIGIO", SIGIO}, SignalCase{"SIGPWR", SIGPWR}, SignalCase{"SIGSTKFLT", SIGSTKFLT},
                    SignalCase{"SIGRTMIN", SIGRTMIN}, SignalCase{"SIGRTMAX", SIGRTMAX}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Started under nohup, the program is meant to outlive its terminal: the
// SIGHUP it was started with ignored stays ignored. The SIGTERM sent after
// it is what ends the program, so the SIGHUP was not handled either.
TEST_F(SessionEndTest, ASignalTheProgramWasStartedWithIgnoredStaysIgnored) {
    TempFolder scripts;
    const std::string script = scripts / "nohup.sh";
    WriteFile(script, "#!/bin/sh\ntrap '' HUP\nexec " + BuiltProgram() + "\n");
    chmod(script.c_str(), 0700);
    std::string expected;
    {
        ScrivelSession session(FileChooser::Toolkit, {state.Variable()}, script, output());
        expected = ExpectedDxf({DrawLine(session)});
        kill(session.program().pid(), SIGHUP);
        const std::optional<int> status = EndWith(session, SIGTERM);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 128 + SIGTERM) << "SIGHUP should have been ignored; it said: " << Said();
    }
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << "SIGTERM should keep the drawing; it said: " << Said();
    EXPECT_EQ(ReadFile(state.folder() + "/" + copies.front()), expected);
}

// Whoever started the program has gone and its stderr is a pipe nobody
// reads: writing the copy's path there must not end the program before it
// ends by the signal it was sent.
TEST_F(SessionEndTest, AClosedPipeAsStderrDoesNotEndTheProgram) {
    const std::string pipePath = logs / "stderr";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    // Open for reading first, so that the program's open for writing does
    // not wait; closed once the program runs, as a reader that has gone.
    const int reader = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string expected;
    {
        auto session = std::make_unique<ScrivelSession>(
            FileChooser::Toolkit, std::vector<std::string>{state.Variable()}, BuiltProgram(), pipePath);
        close(reader);
        expected = ExpectedDxf({DrawLine(*session)});
        const std::optional<int> status = EndWith(*session, SIGTERM);
        ASSERT_TRUE(status) << "the program should end promptly";
        EXPECT_EQ(*status, 128 + SIGTERM) << "it should end by SIGTERM, not by the broken pipe";
    }
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << "one copy should be kept in " << state.folder();
    EXPECT_EQ(ReadFile(state.folder() + "/" + copies.front()), expected);
}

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

// --- A state folder that cannot take the copy

// The program run inside a user and mount namespace of its own (where it is
// uid 0), after `setup`'s shell commands: a read-only or full folder that
// even root cannot write, a home folder put in place of the account's.
// Nothing outside the namespace sees the mounts. Empty when namespaces are
// not available here.
std::string ProgramInNamespace(const TempFolder& scripts, const std::string& setup) {
    if (std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0) return {};
    const std::string script = scripts / "in-namespace.sh";
    WriteFile(script, "#!/bin/sh\nexec unshare --user --map-root-user --mount sh -c '" + setup + " && exec \"$0\"' " +
                          BuiltProgram() + "\n");
    chmod(script.c_str(), 0700);
    return script;
}

// Where the copy should be found, and what the test makes of the folders.
struct BadFolderCase {
    const char* name;
    // What stands in the state folder's way; returns the program to run
    // (the built one unless it needs a namespace) and adds to `environment`.
    std::function<std::string(const TempFolder& state, const TempFolder& scripts, std::vector<std::string>& environment)>
        arrange;
    // The folder the copy should be found in, given the test's temporary
    // folder ($TMPDIR) and the account's home as the program sees it.
    std::function<std::string(const TempFolder& temporary, const TempFolder& accountHome)> expectedFolder;
    // The same folder as the program names it, when it sees it elsewhere.
    std::function<std::string()> namedFolder = nullptr;
};
void PrintTo(const BadFolderCase& c, std::ostream* out) { *out << c.name; }

std::string UserId(bool inNamespace) { return std::to_string(inNamespace ? 0 : getuid()); }

std::string InTemporary(const TempFolder& temporary, bool inNamespace) {
    return temporary / ("scrivel-" + UserId(inNamespace));
}

std::string HomeOfRootInNamespace() {
    const passwd* root = getpwuid(0);
    return root && root->pw_dir ? root->pw_dir : "/root";
}

const BadFolderCase kBadFolders[] = {
    {"AFileWhereTheFolderShouldBe",
     [](const TempFolder& state, const TempFolder&, std::vector<std::string>&) {
         WriteFile(state / "scrivel", "in the way");
         return BuiltProgram();
     },
     [](const TempFolder& temporary, const TempFolder&) { return InTemporary(temporary, false); }},
    {"ADanglingLink",
     [](const TempFolder& state, const TempFolder&, std::vector<std::string>&) {
         symlink((state / "gone").c_str(), (state / "scrivel").c_str());
         return BuiltProgram();
     },
     [](const TempFolder& temporary, const TempFolder&) { return InTemporary(temporary, false); }},
    {"AReadOnlyFolder",
     [](const TempFolder& state, const TempFolder& scripts, std::vector<std::string>&) {
         return ProgramInNamespace(scripts, "mount --bind " + state.path() + " " + state.path() +
                                                " && mount -o remount,bind,ro " + state.path());
     },
     [](const TempFolder& temporary, const TempFolder&) { return InTemporary(temporary, true); }},
    {"AFullDisk",
     [](const TempFolder& state, const TempFolder& scripts, std::vector<std::string>&) {
         return ProgramInNamespace(scripts, "mount -t tmpfs -o size=64k tmpfs " + state.path() +
                                                " && { dd if=/dev/zero of=" + state.path() +
                                                "/filler bs=4k 2>/dev/null; true; }");
     },
     [](const TempFolder& temporary, const TempFolder&) { return InTemporary(temporary, true); }},
    {"HomeUnset",
     [](const TempFolder&, const TempFolder& scripts, std::vector<std::string>& environment) {
         environment = {"HOME", "XDG_STATE_HOME"};
         // The account's home (root's, in the namespace) is a folder of the
         // test's: "accountHome" beside the scripts.
         fs::create_directories(scripts / "accountHome");
         return ProgramInNamespace(scripts, "mount --bind " + scripts.path() + "/accountHome " +
                                                HomeOfRootInNamespace());
     },
     [](const TempFolder&, const TempFolder& scripts) {
         return scripts.path() + "/accountHome/.local/state/scrivel";
     },
     [] { return HomeOfRootInNamespace() + "/.local/state/scrivel"; }},
};

class BadStateFolder : public SessionEndTest, public testing::WithParamInterface<BadFolderCase> {};

TEST_P(BadStateFolder, TheCopyGoesToTheNextPlaceAndTheNextStartSaysWhere) {
    const BadFolderCase& c = GetParam();
    TempFolder scripts, temporary;
    std::vector<std::string> environment{state.Variable()};
    const std::string program = c.arrange(state.home(), scripts, environment);
    if (program.empty()) GTEST_SKIP() << "user namespaces are not available here";
    environment.push_back("TMPDIR=" + temporary.path());
    const std::string folder = c.expectedFolder(temporary, scripts);

    std::string expected;
    {
        ScrivelSession session(FileChooser::Toolkit, environment, program, output());
        expected = ExpectedDxf({DrawLine(session)});
        const std::optional<int> status = EndWith(session, SIGTERM);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 128 + SIGTERM) << Said();
    }
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) copies.push_back(entry.path().filename());
    ASSERT_EQ(copies.size(), 1u) << "one copy should be kept in " << folder << "; it said: " << Said();
    const std::string path = folder + "/" + copies.front();
    const std::string named = (c.namedFolder ? c.namedFolder() : folder) + "/" + copies.front();
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_NE(Said().find("\"" + named + "\""), std::string::npos) << "stderr should name the copy: " << Said();
    EXPECT_EQ(ModeOf(path), 0600u) << "the copy should be its owner's alone";
    EXPECT_EQ(ModeOf(folder), 0700u) << "the folder should be its owner's alone";

    // The next start looks there too, says where the copy is, and only once.
    const std::size_t saidBefore = Said().size();
    {
        ScrivelSession session(FileChooser::Toolkit, environment, program, output());
        const auto box = session.x().WaitForWindow("Scrivel", kWindowTimeout, {session.mainWindow()});
        ASSERT_TRUE(box) << "the next start should tell of the copy; it said: " << Said();
        EXPECT_NE(Said().substr(saidBefore).find("\"" + named + "\""), std::string::npos)
            << "the next start should name the copy: " << Said().substr(saidBefore);
        EXPECT_TRUE(session.x().Activate(*box));
        session.x().Key("Return");
        EXPECT_TRUE(session.x().WaitForGone(*box, kWindowTimeout));
        EXPECT_EQ(session.Close(), std::optional<int>(0)) << Said();
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, BadStateFolder, testing::ValuesIn(kBadFolders),
                         [](const testing::TestParamInfo<BadFolderCase>& info) { return std::string(info.param.name); });

// No place takes the drawing: a limit on the size of the files the program
// may write, set once it runs, stops the copy in every place. A record of
// why still fits, and the next start says the drawing could not be kept.
TEST_F(SessionEndTest, WhenNoPlaceTakesTheCopyTheNextStartSaysSoAndWhy) {
    TempFolder temporary;
    const std::vector<std::string> environment{state.Variable(), "TMPDIR=" + temporary.path()};
    {
        ScrivelSession session(FileChooser::Toolkit, environment, BuiltProgram(), output());
        const ExpectedLine first = DrawLine(session, 0.3, 0.6);
        const ExpectedLine second = DrawLine(session, 0.7, 0.4);
        const ExpectedLine third = DrawLine(session, 0.2, 0.5);
        // A byte short of the copy; the record of why takes less.
        const rlim_t copySize = ExpectedDxf({first, second, third}).size();
        const rlimit limit{copySize - 1, copySize - 1};
        ASSERT_EQ(prlimit(session.program().pid(), RLIMIT_FSIZE, &limit, nullptr), 0) << std::strerror(errno);
        const std::optional<int> status = EndWith(session, SIGTERM);
        ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
        EXPECT_EQ(*status, 128 + SIGTERM) << Said();
    }
    EXPECT_EQ(state.Copies(), std::vector<std::string>{}) << "no copy can be whole";
    const std::size_t saidBefore = Said().size();
    {
        ScrivelSession session(FileChooser::Toolkit, environment, BuiltProgram(), output());
        const auto box = session.x().WaitForWindow("Scrivel", kWindowTimeout, {session.mainWindow()});
        ASSERT_TRUE(box) << "the next start should say the drawing was lost; it said: " << Said();
        const std::string said = Said().substr(saidBefore);
        EXPECT_NE(said.find("could not be kept"), std::string::npos) << said;
        EXPECT_NE(said.find("\"" + state.folder()), std::string::npos) << "it should say where it failed: " << said;
        EXPECT_TRUE(session.x().Activate(*box));
        session.x().Key("Return");
        EXPECT_TRUE(session.x().WaitForGone(*box, kWindowTimeout));
        EXPECT_EQ(session.Close(), std::optional<int>(0)) << Said();
    }
    EXPECT_FALSE(StartAndSeeWhetherItTells(kNoBoxTimeout)) << "the start after should not tell again";
}

// Not even a record fits anywhere: stderr is then the only trace, and says
// that the next start cannot tell.
TEST_F(SessionEndTest, WhenNoPlaceTakesEvenARecordStderrSaysSo) {
    TempFolder temporary;
    WriteFile(state.folder(), "in the way");
    WriteFile(temporary / ("scrivel-" + std::to_string(getuid())), "in the way");
    auto session = std::make_unique<ScrivelSession>(
        FileChooser::Toolkit, std::vector<std::string>{state.Variable(), "TMPDIR=" + temporary.path()},
        BuiltProgram(), output());
    DrawLine(*session);
    const std::optional<int> status = EndWith(*session, SIGTERM);
    ASSERT_TRUE(status) << "the program should end promptly; it said: " << Said();
    EXPECT_EQ(*status, 128 + SIGTERM) << "it should end by the signal, not crash; it said: " << Said();
    EXPECT_NE(Said().find("could not be kept"), std::string::npos) << Said();
    EXPECT_NE(Said().find("\"" + state.folder() + "\""), std::string::npos)
        << "stderr should name the folder: " << Said();
    EXPECT_NE(Said().find("the next start cannot tell"), std::string::npos) << Said();
}

// --- The state folder's own list, not what it should be

// Whatever stands where the list of copies told about should be (a named
// pipe nobody writes, a link to an endless device, a folder), the program
// starts, tells of the kept copy once, and not again at the start after.
struct OddListCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};
void PrintTo(const OddListCase& c, std::ostream* out) { *out << c.name; }

class OddToldList : public SessionEndTest, public testing::WithParamInterface<OddListCase> {};

TEST_P(OddToldList, TheProgramStartsAndTellsOfTheCopyOnce) {
    fs::create_directories(state.folder());
    WriteFile(state.folder() + "/unsaved-2026-12-14-09-00-00.dxf", ExpectedDxf({}));
    GetParam().make(state.folder() + "/.told-about");
    EXPECT_TRUE(StartAndSeeWhetherItTells(kWindowTimeout)) << "it should start and tell of the copy";
    EXPECT_FALSE(StartAndSeeWhetherItTells(kNoBoxTimeout)) << "the start after should not tell again";
}

INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, OddToldList,
    testing::Values(OddListCase{"NamedPipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
                    OddListCase{"LinkToDevZero", [](const std::string& p) { symlink("/dev/zero", p.c_str()); }},
                    OddListCase{"Folder", [](const std::string& p) { fs::create_directories(p); }}),
    [](const testing::TestParamInfo<OddListCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
