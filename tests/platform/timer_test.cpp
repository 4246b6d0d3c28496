// Timers: intervals below 10 ms are raised to 10 ms, a timer has at most one
// WM_TIMER pending however long the loop was busy, and no WM_TIMER is
// delivered while input waits.

// gtest first: X11's macros (None, Bool) clash with names in its headers.
#include "tests/platform/display_test.h"

#include <chrono>
#include <thread>

namespace {

class TimerWindow : public CWnd {
public:
    std::vector<std::string> log;
    std::function<void(UINT_PTR)> onTick;
    BOOL Create()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "timers", WS_VISIBLE, CRect(300, 300, 500, 450), nullptr, 0);
    }
    int Ticks(UINT_PTR id) const
    {
        return static_cast<int>(std::count(log.begin(), log.end(), "timer " + std::to_string(id)));
    }
protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        log.push_back("timer " + std::to_string(id));
        if (onTick) onTick(id);
    }
    afx_msg void OnMouseMove(UINT, CPoint) { log.push_back("move"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerWindow, CWnd)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

std::string Joined(const std::vector<std::string>& log)
{
    std::string text = "log:";
    for (const std::string& entry : log) text += " [" + entry + "]";
    return text;
}

UINT IntervalOf(CWnd& window, UINT_PTR id)
{
    for (const auto& timer : platform_test::Timers()) {
        if (timer.window == window.m_hWnd && timer.id == id) return timer.intervalMs;
    }
    return 0;
}

// Keeps the message loop from running for `ms` milliseconds, as a long
// handler would.
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using TimerTest = DisplayTest;

TEST_F(TimerTest, IntervalsBelowTenMillisecondsAreRaisedToTen)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.SetTimer(1, 1, nullptr), 1u);
    EXPECT_EQ(window.SetTimer(2, 0, nullptr), 2u);
    EXPECT_EQ(window.SetTimer(3, 25, nullptr), 3u);
    EXPECT_EQ(IntervalOf(window, 1), 10u);
    EXPECT_EQ(IntervalOf(window, 2), 10u);
    EXPECT_EQ(IntervalOf(window, 3), 25u);

    // A 1 ms timer ticks no faster than every 10 ms: however slowly a busy
    // machine runs the loop, there are never more ticks than tens of
    // milliseconds gone.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform_test::PumpUntil([&] { return window.Ticks(1) >= 5; }, 10.0))
        << "ticks of the 1 ms timer in 10 s: " << window.Ticks(1);
    const double seconds = SecondsSince(start);
    EXPECT_LE(window.Ticks(1), static_cast<int>(seconds * 100) + 1)
        << window.Ticks(1) << " ticks in " << seconds << " s";
}

TEST_F(TimerTest, ABusyLoopFindsAtMostOneTickPendingPerTimer)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    window.SetTimer(1, 10, nullptr);
    window.SetTimer(2, 10, nullptr);
    SleepMs(150);  // fifteen intervals without a loop running

    // Each timer then has one tick waiting, not fifteen: the loop delivers
    // one for each, and no more than the time it took allows.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform_test::PumpUntil([&] { return window.Ticks(1) >= 1 && window.Ticks(2) >= 1; }, 10.0))
        << "ticks in 10 s: timer 1 " << window.Ticks(1) << ", timer 2 " << window.Ticks(2);
    const int allowed = 1 + static_cast<int>(SecondsSince(start) * 100);
    EXPECT_LE(window.Ticks(1), allowed);
    EXPECT_LE(window.Ticks(2), allowed);
}

TEST_F(TimerTest, NoTickIsDeliveredWhileInputWaits)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    const CRect rect = ScreenRect(&window);
    x_input::MoveTo(rect.left - 50, rect.top - 50);
    ASSERT_TRUE(DeliverSentInput());
    window.log.clear();

    // Both timers fall due together. The first one's handler makes input
    // arrive, so the second one waits until the input has been handled.
    bool moved = false;
    window.onTick = [&](UINT_PTR id) {
        if (id == 1 && !moved) {
            moved = true;
            x_input::MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            QueueSentInput();  // the move now waits in this program's queue
        }
    };
    window.SetTimer(1, 10, nullptr);
    window.SetTimer(2, 10, nullptr);
    SleepMs(20);  // both fall due before the loop runs again
    ASSERT_TRUE(platform_test::PumpUntil([&] { return window.Ticks(2) >= 1; }, 10.0)) << Joined(window.log);

    // The move comes before timer 2's tick, which was due all along, and
    // before any other tick. (On a busy machine timer 1 may fall due again
    // while the move is handled, and tick just before timer 2.)
    ASSERT_GE(window.log.size(), 3u) << Joined(window.log);
    EXPECT_EQ(window.log[0], "timer 1") << Joined(window.log);
    EXPECT_EQ(window.log[1], "move") << Joined(window.log);
    const auto second = std::find(window.log.begin(), window.log.end(), "timer 2");
    ASSERT_NE(second, window.log.end());
    EXPECT_GT(second - window.log.begin(), 1) << Joined(window.log);
}

TEST_F(TimerTest, TimersOfDestroyedWindowsStop)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    window.SetTimer(1, 10, nullptr);
    window.SetTimer(2, 10, nullptr);
    ASSERT_TRUE(platform_test::PumpUntil([&] { return window.Ticks(1) >= 1 && window.Ticks(2) >= 1; }, 10.0))
        << Joined(window.log);

    HWND handle = window.m_hWnd;
    platform_test::DestroyWindow(handle);
    for (const auto& timer : platform_test::Timers()) EXPECT_NE(timer.window, handle);
}

// Ticks reach the window's WM_TIMER handler; a callback is refused, saying so.
TEST_F(TimerTest, ATimerWithACallbackIsRefused)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    testing::internal::CaptureStderr();
    EXPECT_EQ(window.SetTimer(3, 10, [](HWND, UINT, UINT_PTR, DWORD) {}), 0u);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Timers: SetTimer(3): timer callbacks are not offered"), std::string::npos) << errors;
    for (const auto& timer : platform_test::Timers()) EXPECT_NE(timer.window, window.m_hWnd);
}

TEST_F(TimerTest, SettingATimerAgainReplacesIt)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    window.SetTimer(7, 10, nullptr);
    window.SetTimer(7, 40, nullptr);
    int count = 0;
    for (const auto& timer : platform_test::Timers()) count += timer.window == window.m_hWnd;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(IntervalOf(window, 7), 40u);
}

}  // namespace
