// The recovery copy with the real program: while a drawing is unsaved its
// copy appears in the state folder a moment after the last shape, holding
// what Save writes; a program killed outright (SIGKILL, as the
// out-of-memory killer or a power cut leaves it) has its drawing kept at the
// next start, which tells about it; two programs at once keep a copy each
// and never take each other's; Save and Close remove the copy, and a signal
// keeps the drawing once.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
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

// The copy follows the last change by about two seconds: well within this.
constexpr milliseconds kCopyTimeout{30000};

class AutosaveTest : public SessionEndTest {
protected:
    std::string InState(const std::string& name) const { return state.folder() + "/" + name; }

    // Waits until the state folder holds recovery copies with exactly these
    // texts, in any order; returns their names, or fails with what is there.
    std::vector<std::string> WaitForRecoveryCopies(const std::vector<std::string>& texts) {
        std::vector<std::string> names;
        const bool there = WaitUntil(
            [&] {
                names = state.RecoveryCopies();
                if (names.size() != texts.size()) return false;
                std::vector<std::string> unmatched = texts;
                for (const std::string& name : names) {
                    const auto found = std::find(unmatched.begin(), unmatched.end(), ReadFile(InState(name)));
                    if (found == unmatched.end()) return false;
                    unmatched.erase(found);
                }
                return true;
            },
            kCopyTimeout);
        EXPECT_TRUE(there) << "the state folder should hold " << texts.size() << " recovery copies with the "
                           << "drawings' texts; it holds " << names.size() << "; the program said: " << Said();
        return names;
    }

    bool WaitForNoRecoveryCopy() {
        return WaitUntil([&] { return state.RecoveryCopies().empty(); }, kCopyTimeout);
    }
};

TEST_F(AutosaveTest, AProgramKilledOutrightHasItsDrawingKeptAtTheNextStart) {
    std::string expected;
    {
        auto session = Start();
        const ExpectedLine first = DrawLine(*session, 0.3, 0.6);
        const ExpectedLine second = DrawLine(*session, 0.7, 0.4);
        expected = ExpectedDxf({first, second});
        WaitForRecoveryCopies({expected});
        session->program().Kill();
    }
    ASSERT_EQ(state.Copies(), std::vector<std::string>{}) << "nothing is kept until the next start";
    ASSERT_EQ(state.RecoveryCopies().size(), 1u);

    EXPECT_TRUE(StartAndSeeWhetherItTells(kWindowTimeout)) << "the next start should tell of the kept drawing; it said: "
                                                           << Said();
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << "the recovery copy should be kept; it said: " << Said();
    EXPECT_EQ(ReadFile(InState(copies.front())), expected) << "the kept copy should hold what Save writes";
    EXPECT_NE(Said().find(InState(copies.front())), std::string::npos) << "stderr should name it: " << Said();
    EXPECT_EQ(state.RecoveryCopies(), std::vector<std::string>{});
    EXPECT_EQ(state.LockFiles(), std::vector<std::string>{});
    EXPECT_FALSE(StartAndSeeWhetherItTells(kNoBoxTimeout)) << "the start after should not tell again";
}

// One program on a display of its own, one on the test's display, with the
// same state folder (a test finds a program's windows by its display). The start of a third while both run takes neither's
// copy; once the second is killed, the next start keeps its copy alone.
TEST_F(AutosaveTest, TwoProgramsAtOnceKeepACopyEachAndNeverTakeTheOthers) {
    PrivateXServer server({"-screen", "0", "1280x1024x24"});
    std::unique_ptr<ScrivelSession> first;
    {
        const UseDisplay display(server.name());
        first = Start();
    }
    auto second = Start();
    const ExpectedLine firstLine = DrawLine(*first, 0.2, 0.3);
    const std::string firstText = ExpectedDxf({firstLine});
    const std::string secondText = ExpectedDxf({DrawLine(*second, 0.8, 0.6), DrawLine(*second, 0.5, 0.5)});
    const std::vector<std::string> both = WaitForRecoveryCopies({firstText, secondText});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(state.LockFiles().size(), 2u);

    {
        // On a display of its own too: the test tells programs apart by
        // their displays.
        PrivateXServer thirdServer({"-screen", "0", "1280x1024x24"});
        const UseDisplay display(thirdServer.name());
        auto third = Start();
        const auto box = third->x().WaitForWindow("Scrivel", kNoBoxTimeout, {third->mainWindow()});
        EXPECT_FALSE(box) << "a start while both run should find nothing to keep";
        EXPECT_EQ(third->Close(), std::optional<int>(0)) << Said();
    }
    EXPECT_EQ(state.Copies(), std::vector<std::string>{});
    EXPECT_EQ(state.RecoveryCopies(), both) << "neither running program's copy should be touched";

    second->program().Kill();
    second.reset();
    EXPECT_TRUE(StartAndSeeWhetherItTells(kWindowTimeout)) << Said();
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << Said();
    EXPECT_EQ(ReadFile(InState(copies.front())), secondText) << "the killed program's drawing should be kept";
    const std::vector<std::string> left = state.RecoveryCopies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ReadFile(InState(left.front())), firstText) << "the running program's copy should stay as it was";

    // The first, still running, goes on keeping its drawing in its copy.
    const ExpectedLine more = DrawLine(*first, 0.6, 0.7);
    EXPECT_EQ(WaitForRecoveryCopies({ExpectedDxf({firstLine, more})}), left);
    EXPECT_EQ(first->Close(), std::optional<int>(0)) << Said();
    EXPECT_TRUE(WaitForNoRecoveryCopy()) << "Close should remove the copy";
}

TEST_F(AutosaveTest, SaveRemovesTheCopyAndCloseRemovesItAndItsLock) {
    TempFolder saves;
    auto session = Start();
    const ExpectedLine line = DrawLine(*session);
    WaitForRecoveryCopies({ExpectedDxf({line})});

    SaveAs(*session, saves / "drawing.dxf");
    EXPECT_TRUE(WaitForNoRecoveryCopy()) << "a saved drawing needs no copy; it said: " << Said();

    // Drawn on after the Save: the copy comes back, then Close removes it.
    const ExpectedLine another = DrawLine(*session, 0.2, 0.8);
    WaitForRecoveryCopies({ExpectedDxf({line, another})});
    session->ClickButton(IDCANCEL);
    const std::optional<int> status = session->program().WaitForExit(kExitTimeout);
    ASSERT_TRUE(status) << Said();
    EXPECT_EQ(*status, 0) << Said();
    EXPECT_EQ(state.RecoveryCopies(), std::vector<std::string>{}) << "Close should remove the copy";
    EXPECT_EQ(state.LockFiles(), std::vector<std::string>{}) << "and its lock file";
    EXPECT_EQ(state.Copies(), std::vector<std::string>{}) << "a drawing closed on purpose is not kept";
}

// A signal once the recovery copy is there: the drawing is kept once, as
// before, and the recovery copy goes.
TEST_F(AutosaveTest, ASignalKeepsTheDrawingOnceAndRemovesTheCopy) {
    std::string expected;
    {
        auto session = Start();
        expected = ExpectedDxf({DrawLine(*session)});
        WaitForRecoveryCopies({expected});
        const std::optional<int> status = EndWith(*session, SIGTERM);
        ASSERT_TRUE(status) << Said();
        EXPECT_EQ(*status, 128 + SIGTERM) << Said();
    }
    const std::vector<std::string> copies = state.Copies();
    ASSERT_EQ(copies.size(), 1u) << Said();
    EXPECT_EQ(ReadFile(InState(copies.front())), expected);
    EXPECT_EQ(state.RecoveryCopies(), std::vector<std::string>{});
    EXPECT_EQ(state.LockFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
