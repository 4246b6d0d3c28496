// The message box: modal over the main window, titled with its caption,
// closed by Enter with IDOK, and the main window's ticks go on meanwhile;
// a Yes/No box answers by its keys.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

namespace {

class MessageBoxTest : public DisplayTest, public testing::WithParamInterface<UINT> {};

TEST_P(MessageBoxTest, IsModalOverTheMainWindowWhoseTicksGoOn)
{
    CWinApp app;
    RecordingDialog main;
    app.m_pMainWnd = &main;
    int result = 0;
    bool mainEnabledDuring = true;
    int ticksWhileOpen = 0;
    platform_test::RunWhenIdle([&] {
        main.SetTimer(1, 10, nullptr);
        // The box is titled like the main window: two windows of that caption.
        WhenTrue(
            [] {
                const auto titles = platform_test::ShownWindowTitles();
                return std::count(titles.begin(), titles.end(), kButtonsDialogCaption) == 2;
            },
            [&] {
                mainEnabledDuring = platform_test::IsEnabled(main.m_hWnd);
                const int before = main.ticks;
                platform_test::PumpUntil([&] { return main.ticks - before > 5; }, 10.0);
                ticksWhileOpen = main.ticks - before;
                x_input::Tap("Return");
            });
        result = AfxMessageBox("Could not save /no/such/folder/x.dxf: No such file or directory", GetParam());
        main.EndDialog(IDOK);
    });
    main.DoModal();
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(mainEnabledDuring);
    EXPECT_GT(ticksWhileOpen, 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxTest, testing::Values(MB_OK, MB_OK | MB_ICONERROR, MB_ICONINFORMATION));

// What each way of answering a box gives: Enter the first (default)
// button, Escape the last, Tab and Space the button after the first.
struct Answering {
    const char* name;
    UINT type;
    std::vector<std::pair<const char*, const char*>> keys;  // keysym, modifier
    int expected;
};

void PrintTo(const Answering& answering, std::ostream* out) { *out << answering.name; }

class MessageBoxAnswerTest : public DisplayTest, public testing::WithParamInterface<Answering> {};

TEST_P(MessageBoxAnswerTest, GivesTheAnswerOfTheKeyPressed)
{
    CWinApp app;
    RecordingDialog main;
    app.m_pMainWnd = &main;
    int result = 0;
    platform_test::RunWhenIdle([&] {
        WhenTrue(
            [] {
                const auto titles = platform_test::ShownWindowTitles();
                return std::count(titles.begin(), titles.end(), kButtonsDialogCaption) == 2;
            },
            [&] {
                for (const auto& [key, modifier] : GetParam().keys) x_input::Tap(key, modifier);
            });
        result = AfxMessageBox("/tmp/drawing.dxf already exists.\nDo you want to replace it?", GetParam().type);
        main.EndDialog(IDOK);
    });
    main.DoModal();
    EXPECT_EQ(result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxAnswerTest,
    testing::Values(Answering{"YesNoEnterIsYes", MB_YESNO | MB_ICONQUESTION, {{"Return", nullptr}}, IDYES},
                    Answering{"YesNoEscapeIsNo", MB_YESNO | MB_ICONQUESTION, {{"Escape", nullptr}}, IDNO},
                    Answering{"YesNoTabThenSpaceIsNo", MB_YESNO, {{"Tab", nullptr}, {"space", nullptr}}, IDNO},
                    Answering{"YesNoSpaceIsYes", MB_YESNO, {{"space", nullptr}}, IDYES},
                    Answering{"OkEscapeIsOk", MB_OK, {{"Escape", nullptr}}, IDOK}),
    [](const testing::TestParamInfo<Answering>& info) { return std::string(info.param.name); });

}  // namespace
