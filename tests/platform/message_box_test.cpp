// The message box: modal over the main window, titled with its caption,
// closed by Enter with IDOK, and the main window's ticks go on meanwhile.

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
        // The box is titled like the main window: two windows called Scrivel.
        WhenTrue(
            [] {
                const auto titles = platform_test::ShownWindowTitles();
                return std::count(titles.begin(), titles.end(), "Scrivel") == 2;
            },
            [&] {
                mainEnabledDuring = main.IsWindowEnabled();
                const int before = main.ticks;
                platform_test::Pump(0.3);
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

}  // namespace
