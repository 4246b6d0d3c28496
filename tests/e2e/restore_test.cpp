// Continuing a kept drawing at the next start: with a copy in the state
// folder, the box at start asks whether to continue it; Return (Yes) shows
// its shapes in their colours, and Save through the real chooser writes the
// kept file's very bytes. A copy that is not what Scrivel writes is refused
// with a message naming it, and the program goes on with an empty drawing.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/kept_drawing.h"
#include "tests/e2e/scrivel_session.h"

namespace e2e {
namespace {

const std::string kCopyName = "unsaved-2026-01-02-03-04-05.dxf";

class RestoreTest : public testing::TestWithParam<FileChooser> {
protected:
    void SetUp() override { std::filesystem::create_directories(copyFolder()); }

    std::string copyFolder() const { return state / "scrivel"; }
    std::string copyPath() const { return copyFolder() + "/" + kCopyName; }
    std::string Said() const { return ReadFile(logs / "output"); }

    std::unique_ptr<ScrivelSession> Start() {
        return std::make_unique<ScrivelSession>(GetParam(), std::vector<std::string>{"XDG_STATE_HOME=" + state.path()},
                                                BuiltProgram(), logs / "output");
    }

    // The box at start, answered with Return; throws when none shows.
    void AnswerTheBoxWithReturn(ScrivelSession& session) {
        const auto box = session.x().WaitForWindow("Scrivel", kWindowTimeout, {session.mainWindow()});
        ASSERT_TRUE(box) << "no box about the kept drawing showed; windows: " << session.x().DescribeTopLevels();
        ASSERT_TRUE(session.x().Activate(*box));
        session.x().Key("Return");
        ASSERT_TRUE(session.x().WaitForGone(*box, kWindowTimeout)) << "Return should answer the box";
    }

    TempFolder state;
    TempFolder logs;
    TempFolder saved;
};

TEST_P(RestoreTest, ReturnContinuesTheKeptDrawingAndSaveWritesItsBytes) {
    const std::string kept = KeptDrawingText();
    WriteFile(copyPath(), kept);
    auto session = Start();
    AnswerTheBoxWithReturn(*session);

    std::string missing;
    const bool shown = WaitUntil(
        [&] {
            missing = KeptShapesMissingFrom(session->x().Capture(session->view()));
            return missing.empty();
        },
        kWindowTimeout);
    EXPECT_TRUE(shown) << "not on the screen: " << missing << "it said: " << Said();

    const std::string path = saved / "continued.dxf";
    session->EnterPath(session->PressSave(), path);
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(path) == kept; }, kWindowTimeout))
        << "Save should write the kept file's bytes; it wrote " << ReadFile(path).size() << " bytes of "
        << kept.size();
    EXPECT_EQ(ReadFile(copyPath()), kept) << "the kept copy stays where it is, as it was";
    EXPECT_EQ(session->Close(), std::optional<int>(0)) << Said();
}

// The drawing continued is not saved yet: ended by a signal, it is kept again,
// byte for byte; No (Escape) at the next start loads nothing.
TEST_P(RestoreTest, AContinuedDrawingIsKeptAgainAndNoLoadsNothing) {
    const std::string kept = KeptDrawingText();
    WriteFile(copyPath(), kept);
    {
        auto session = Start();
        AnswerTheBoxWithReturn(*session);
        ASSERT_TRUE(WaitUntil([&] { return KeptShapesMissingFrom(session->x().Capture(session->view())).empty(); },
                              kWindowTimeout))
            << "the continued drawing did not show; it said: " << Said();
        kill(session->program().pid(), SIGTERM);
        ASSERT_TRUE(session->program().WaitForExit(kWindowTimeout)) << Said();
    }
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(copyFolder())) {
        const std::string name = entry.path().filename();
        if (name.starts_with("unsaved-") && name.ends_with(".dxf")) copies.push_back(name);
    }
    ASSERT_EQ(copies.size(), 2u) << "the continued drawing should be kept again; it said: " << Said();
    for (const std::string& name : copies) EXPECT_EQ(ReadFile(copyFolder() + "/" + name), kept) << name;

    auto session = Start();
    const auto box = session->x().WaitForWindow("Scrivel", kWindowTimeout, {session->mainWindow()});
    ASSERT_TRUE(box) << "the new copy should be asked about";
    ASSERT_TRUE(session->x().Activate(*box));
    session->x().Key("Escape");
    ASSERT_TRUE(session->x().WaitForGone(*box, kWindowTimeout)) << "Escape should answer No";
    session->x().Settle();
    EXPECT_TRUE(AllBlack(session->x().Capture(session->view()))) << "No must load nothing";
    EXPECT_EQ(session->Close(), std::optional<int>(0)) << Said();
}

TEST_P(RestoreTest, ARefusedCopyIsNamedAndTheDrawingStaysEmpty) {
    std::string broken = KeptDrawingText();
    broken.resize(broken.size() - 200);  // cut off within the circle
    WriteFile(copyPath(), broken);
    auto session = Start();
    AnswerTheBoxWithReturn(*session);

    const auto refusal = session->x().WaitForWindow("Scrivel", kWindowTimeout, {session->mainWindow()});
    ASSERT_TRUE(refusal) << "no message said the copy was refused; windows: " << session->x().DescribeTopLevels();
    ASSERT_TRUE(WaitUntil([&] { return Said().find("\"" + copyPath() + "\", line ") != std::string::npos; },
                          kWindowTimeout))
        << "the message should name the file and the line: " << Said();
    ASSERT_TRUE(session->x().Activate(*refusal));
    session->x().Key("Return");
    ASSERT_TRUE(session->x().WaitForGone(*refusal, kWindowTimeout));

    // Nothing of it shows; the control is the start of the same test above,
    // where the shapes do.
    session->x().Settle();
    EXPECT_TRUE(AllBlack(session->x().Capture(session->view()))) << "a refused copy must load nothing";
    EXPECT_EQ(ReadFile(copyPath()), broken) << "the refused copy stays as it was";
    EXPECT_EQ(session->Close(), std::optional<int>(0)) << Said();
}

INSTANTIATE_TEST_SUITE_P(Choosers, RestoreTest, testing::Values(FileChooser::Desktop, FileChooser::Toolkit),
                         [](const testing::TestParamInfo<FileChooser>& info) { return NameOf(info.param); });

}  // namespace
}  // namespace e2e
