// Mouse messages reach the window under the pointer, in client pixels, with
// no implicit capture: a press in the view released outside it gives the view
// no release, and moves outside the view are not reported to it.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

namespace {

// Runs `act` inside the dialog's modal loop with the view's log emptied, then
// ends the dialog.
void RunInDialog(ViewDialog& dialog, const std::function<void(const CRect& view)>& act)
{
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        const CRect view = ScreenRect(&dialog.view);
        x_input::MoveTo(view.left - 30, view.top + 10);  // over the dialog, left of the view
        platform_test::Pump(0.05);
        dialog.view.messages.clear();
        dialog.view.positions.clear();
        act(view);
        platform_test::Pump(0.1);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

std::vector<UINT> Without(std::vector<UINT> messages, UINT dropped)
{
    std::erase(messages, dropped);
    return messages;
}

using MouseTest = DisplayTest;

TEST_F(MouseTest, MovesAndReleasesArriveInClientPixels)
{
    ViewDialog dialog;
    RunInDialog(dialog, [](const CRect& view) {
        x_input::MoveTo(view.left + 100, view.top + 75);
        platform_test::Pump(0.05);
        x_input::Click(1);
        platform_test::Pump(0.05);
        x_input::MoveTo(view.left + 300, view.top + 225);
        platform_test::Pump(0.05);
        x_input::Click(3);
    });
    // Each release comes where the pointer is, after a move that took the
    // pointer there.
    const auto& messages = dialog.view.messages;
    const auto& positions = dialog.view.positions;
    std::vector<UINT> releases;
    std::vector<UINT> timerless = Without(messages, WM_TIMER);
    ASSERT_EQ(timerless.size(), positions.size());
    for (std::size_t i = 0; i < timerless.size(); ++i) {
        if (timerless[i] == WM_MOUSEMOVE) continue;
        releases.push_back(timerless[i]);
        ASSERT_GT(i, 0u);
        EXPECT_EQ(timerless[i - 1], static_cast<UINT>(WM_MOUSEMOVE));
        EXPECT_EQ(positions[i - 1].x, positions[i].x);
        EXPECT_EQ(positions[i - 1].y, positions[i].y);
        const CPoint expected = releases.size() == 1 ? CPoint(100, 75) : CPoint(300, 225);
        EXPECT_EQ(positions[i].x, expected.x);
        EXPECT_EQ(positions[i].y, expected.y);
    }
    EXPECT_EQ(releases, (std::vector<UINT>{WM_LBUTTONUP, WM_RBUTTONUP}));
}

TEST_F(MouseTest, APressInTheViewReleasedOutsideGivesTheViewNoRelease)
{
    ViewDialog dialog;
    CRect client;
    RunInDialog(dialog, [&](const CRect& view) {
        dialog.view.GetClientRect(&client);
        x_input::MoveTo(view.left + 20, view.top + 20);
        platform_test::Pump(0.05);
        x_input::Button(1, true);
        platform_test::Pump(0.05);
        x_input::MoveTo(view.left + 10, view.top + 10);  // still inside: reported
        platform_test::Pump(0.05);
        x_input::MoveTo(view.left - 40, view.top + 10);  // outside, button held: not reported
        platform_test::Pump(0.05);
        x_input::MoveTo(view.left - 40, view.top - 5);
        platform_test::Pump(0.05);
        x_input::Button(1, false);
    });
    EXPECT_EQ(std::count(dialog.view.messages.begin(), dialog.view.messages.end(), WM_LBUTTONUP), 0);
    ASSERT_FALSE(dialog.view.positions.empty());
    for (const CPoint& point : dialog.view.positions) {
        EXPECT_GE(point.x, 0);
        EXPECT_GE(point.y, 0);
        EXPECT_LT(point.x, client.Width());
        EXPECT_LT(point.y, client.Height());
    }
    EXPECT_EQ(dialog.view.positions.back().x, 10);
}

TEST_F(MouseTest, MovesOverTheRestOfTheDialogAreNotTheViews)
{
    ViewDialog dialog;
    RunInDialog(dialog, [](const CRect& view) {
        x_input::MoveTo(view.left - 20, view.top + 50);
        platform_test::Pump(0.05);
        x_input::MoveTo(view.left - 10, view.top + 60);
        platform_test::Pump(0.05);
        x_input::Click(1);
    });
    EXPECT_TRUE(Without(dialog.view.messages, WM_TIMER).empty());
}

}  // namespace
