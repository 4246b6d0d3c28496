#pragma once

// What the tests of kept drawings share: a line drawn with the pointer and
// waited for, a Save through the chooser, and a state folder of the test's
// own with the copies the program keeps there, and a fixture that starts
// and ends the program over it.

#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/expected_dxf.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {

// Draws a white line across the drawing area, from a quarter of its width at
// `fromY` to three quarters at `toY` (fractions of its height), and waits
// until it is committed: it shows, and no rubber band follows the pointer.
ExpectedLine DrawLine(ScrivelSession& session, double fromY = 0.5, double toY = 0.5);

// Saves the drawing as `path` through the chooser and waits until the file
// is there and the chooser gone.
void SaveAs(ScrivelSession& session, const std::string& path);

// A state folder of the test's own ($XDG_STATE_HOME), where the program keeps
// its copies in "scrivel".
class StateFolder {
public:
    std::string Variable() const { return "XDG_STATE_HOME=" + home_.path(); }
    std::string folder() const { return home_ / "scrivel"; }
    // The kept copies' names, sorted.
    std::vector<std::string> Copies() const;
    // The recovery copies of running programs, and their lock files.
    std::vector<std::string> RecoveryCopies() const;
    std::vector<std::string> LockFiles() const;
    const TempFolder& home() const { return home_; }

private:
    std::vector<std::string> Named(const std::string& prefix, const std::string& extension) const;
    TempFolder home_;
};

// Prompt: well within this, even with the sanitizers on a busy machine.
inline constexpr milliseconds kExitTimeout{15000};
// How long a start is given to show a box it should not show. The start that
// must show the box (in the same test) shows it well within this.
inline constexpr milliseconds kNoBoxTimeout{3000};

// Runs of the program that share one state folder, their stderr in one file.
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

    // The one copy kept in the state folder, which must hold `expected` and
    // be named on stderr; its path, or empty (with the failure told) when
    // there is not exactly one.
    std::string OneCopyHolding(const std::string& expected) {
        const std::vector<std::string> copies = state.Copies();
        EXPECT_EQ(copies.size(), 1u) << "one copy should be kept in " << state.folder() << "; it said: " << Said();
        if (copies.size() != 1) return {};
        const std::string path = state.folder() + "/" + copies.front();
        EXPECT_EQ(ReadFile(path), expected) << "the copy should hold what Save writes for the drawing";
        EXPECT_NE(Said().find("\"" + path + "\""), std::string::npos) << "stderr should name the copy: " << Said();
        return path;
    }

    StateFolder state;
    TempFolder logs;
};

}  // namespace e2e
