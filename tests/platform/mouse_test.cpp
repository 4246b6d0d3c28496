// Mouse messages reach the window under the pointer, in client pixels, with
// no implicit capture: a press in the view released outside it gives the view
// no release, and moves outside the view are not reported to it.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <sstream>

namespace {

std::vector<UINT> Without(std::vector<UINT> messages, UINT dropped)
{
    std::erase(messages, dropped);
    return messages;
}

// The view's log as text, for failure messages: each mouse message with its
// position.
std::string Described(const GlTestView& view)
{
    const std::vector<UINT> mouse = Without(view.messages, WM_TIMER);
    std::ostringstream text;
    text << "the view got:";
    for (std::size_t i = 0; i < mouse.size(); ++i) {
        const char* name = mouse[i] == WM_MOUSEMOVE ? "move" : mouse[i] == WM_LBUTTONUP ? "left up"
                           : mouse[i] == WM_RBUTTONUP ? "right up" : "other";
        text << " " << name;
        if (i < view.positions.size()) text << " (" << view.positions[i].x << ", " << view.positions[i].y << ")";
    }
    return text.str();
}

// Runs the message loop until the view has got `message` at `point` (in its
// client pixels) since its log held `since` mouse messages; false, saying
// what came instead, after a few seconds.
testing::AssertionResult ViewGets(const GlTestView& view, UINT message, CPoint point, std::size_t since = 0)
{
    const auto arrived = [&] {
        const std::vector<UINT> mouse = Without(view.messages, WM_TIMER);
        for (std::size_t i = since; i < mouse.size() && i < view.positions.size(); ++i) {
            if (mouse[i] == message && view.positions[i].x == point.x && view.positions[i].y == point.y) return true;
        }
        return false;
    };
    if (platform_test::PumpUntil(arrived, 10.0)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no message " << message << " at (" << point.x << ", " << point.y
                                       << ") within 10 s; " << Described(view);
}

// Runs `act` inside the dialog's modal loop with the view's log emptied, then
// ends the dialog.
void RunInDialog(ViewDialog& dialog, const std::function<void(const CRect& view)>& act)
{
    platform_test::RunWhenIdle([&] {
        EXPECT_TRUE(WaitForInputFocus(&dialog));
        const CRect view = ScreenRect(&dialog.view);
        x_input::MoveTo(view.left - 30, view.top + 10);  // over the dialog, left of the view
        EXPECT_TRUE(DeliverSentInput());
        dialog.view.messages.clear();
        dialog.view.positions.clear();
        act(view);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

using MouseTest = DisplayTest;

TEST_F(MouseTest, MovesAndReleasesArriveInClientPixels)
{
    ViewDialog dialog;
    RunInDialog(dialog, [&](const CRect& view) {
        x_input::MoveTo(view.left + 100, view.top + 75);
        ASSERT_TRUE(ViewGets(dialog.view, WM_MOUSEMOVE, CPoint(100, 75)));
        x_input::Click(1);
        ASSERT_TRUE(ViewGets(dialog.view, WM_LBUTTONUP, CPoint(100, 75)));
        x_input::MoveTo(view.left + 300, view.top + 225);
        ASSERT_TRUE(ViewGets(dialog.view, WM_MOUSEMOVE, CPoint(300, 225)));
        x_input::Click(3);
        ASSERT_TRUE(ViewGets(dialog.view, WM_RBUTTONUP, CPoint(300, 225)));
    });
    // Each release comes where the pointer is, after a move that took the
    // pointer there.
    const auto& positions = dialog.view.positions;
    std::vector<UINT> releases;
    std::vector<UINT> timerless = Without(dialog.view.messages, WM_TIMER);
    ASSERT_EQ(timerless.size(), positions.size());
    for (std::size_t i = 0; i < timerless.size(); ++i) {
        if (timerless[i] == WM_MOUSEMOVE) continue;
        releases.push_back(timerless[i]);
        ASSERT_GT(i, 0u);
        EXPECT_EQ(timerless[i - 1], static_cast<UINT>(WM_MOUSEMOVE)) << Described(dialog.view);
        EXPECT_EQ(positions[i - 1].x, positions[i].x);
        EXPECT_EQ(positions[i - 1].y, positions[i].y);
        const CPoint expected = releases.size() == 1 ? CPoint(100, 75) : CPoint(300, 225);
        EXPECT_EQ(positions[i].x, expected.x);
        EXPECT_EQ(positions[i].y, expected.y);
    }
    EXPECT_EQ(releases, (std::vector<UINT>{WM_LBUTTONUP, WM_RBUTTONUP})) << Described(dialog.view);
}

TEST_F(MouseTest, APressInTheViewReleasedOutsideGivesTheViewNoRelease)
{
    ViewDialog dialog;
    CRect client;
    std::size_t beforeTheControl = 0;
    RunInDialog(dialog, [&](const CRect& view) {
        dialog.view.GetClientRect(&client);
        x_input::MoveTo(view.left + 20, view.top + 20);
        ASSERT_TRUE(ViewGets(dialog.view, WM_MOUSEMOVE, CPoint(20, 20)));
        x_input::Button(1, true);
        x_input::MoveTo(view.left + 10, view.top + 10);  // still inside: reported
        ASSERT_TRUE(ViewGets(dialog.view, WM_MOUSEMOVE, CPoint(10, 10)));
        x_input::MoveTo(view.left - 40, view.top + 10);  // outside, button held: not reported
        x_input::MoveTo(view.left - 40, view.top - 5);
        x_input::Button(1, false);
        // The control: a move back into the view arrives, and with it
        // everything sent before it.
        beforeTheControl = dialog.view.positions.size();
        x_input::MoveTo(view.left + 30, view.top + 30);
        ASSERT_TRUE(ViewGets(dialog.view, WM_MOUSEMOVE, CPoint(30, 30), beforeTheControl));
    });
    EXPECT_EQ(std::count(dialog.view.messages.begin(), dialog.view.messages.end(), WM_LBUTTONUP), 0)
        << Described(dialog.view);
    ASSERT_GT(beforeTheControl, 0u);
    for (const CPoint& point : dialog.view.positions) {
        EXPECT_GE(point.x, 0);
        EXPECT_GE(point.y, 0);
        EXPECT_LT(point.x, client.Width());
        EXPECT_LT(point.y, client.Height());
    }
    EXPECT_EQ(dialog.view.positions[beforeTheControl - 1].x, 10) << Described(dialog.view);
}

TEST_F(MouseTest, MovesOverTheRestOfTheDialogAreNotTheViews)
{
    ViewDialog dialog;
    RunInDialog(dialog, [&](const CRect& view) {
        x_input::MoveTo(view.left - 20, view.top + 50);
        x_input::MoveTo(view.left - 10, view.top + 60);
        x_input::Click(1);
        // The control: a move into the view arrives, and with it everything
        // sent before it.
        x_input::MoveTo(view.left + 5, view.top + 60);
        ASSERT_TRUE(ViewGets(dialog.view, WM_MOUSEMOVE, CPoint(5, 60)));
    });
    // Only the control's move (or the pointer's entry with it) reached the view.
    const std::vector<UINT> mouse = Without(dialog.view.messages, WM_TIMER);
    ASSERT_FALSE(mouse.empty());
    for (std::size_t i = 0; i < mouse.size(); ++i) {
        EXPECT_EQ(mouse[i], static_cast<UINT>(WM_MOUSEMOVE)) << Described(dialog.view);
        EXPECT_EQ(dialog.view.positions[i].x, 5) << Described(dialog.view);
        EXPECT_EQ(dialog.view.positions[i].y, 60) << Described(dialog.view);
    }
}

}  // namespace
