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

UINT IntervalOf(CWnd& window, UINT_PTR id)
{
    for (const auto& timer : platform_test::Timers()) {
        if (timer.window == window.m_hWnd && timer.id == id) return timer.intervalMs;
    }
    return 0;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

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

    // A 1 ms timer ticks no faster than every 10 ms.
    const auto start = std::chrono::steady_clock::now();
    platform_test::Pump(0.3);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(window.Ticks(1), 1);
    EXPECT_LE(window.Ticks(1), static_cast<int>(seconds * 100) + 1);
}

TEST_F(TimerTest, ABusyLoopFindsAtMostOneTickPendingPerTimer)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    window.SetTimer(1, 10, nullptr);
    window.SetTimer(2, 10, nullptr);
    SleepMs(150);  // fifteen intervals without a loop running
    platform_test::Pump(0.005);
    EXPECT_EQ(window.Ticks(1), 1);
    EXPECT_EQ(window.Ticks(2), 1);
}

TEST_F(TimerTest, NoTickIsDeliveredWhileInputWaits)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    const CRect rect = ScreenRect(&window);
    x_input::MoveTo(rect.left - 50, rect.top - 50);
    platform_test::Pump(0.1);
    window.log.clear();

    // Both timers fall due together. The first one's handler makes input
    // arrive, so the second one waits until the input has been handled.
    bool moved = false;
    window.onTick = [&](UINT_PTR id) {
        if (id == 1 && !moved) {
            moved = true;
            x_input::MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        }
    };
    window.SetTimer(1, 10, nullptr);
    window.SetTimer(2, 10, nullptr);
    SleepMs(20);
    platform_test::PumpUntil([&] { return window.Ticks(2) >= 1; }, 2.0);

    // The move (the pointer's entry may make two) comes between the ticks.
    ASSERT_GE(window.log.size(), 3u);
    EXPECT_EQ(window.log[0], "timer 1");
    EXPECT_EQ(window.log[1], "move");
    const auto second = std::find(window.log.begin(), window.log.end(), "timer 2");
    ASSERT_NE(second, window.log.end());
    EXPECT_TRUE(std::all_of(window.log.begin() + 1, second, [](const std::string& e) { return e == "move"; }));
}

TEST_F(TimerTest, TimersOfDestroyedWindowsStop)
{
    TimerWindow window;
    ASSERT_TRUE(window.Create());
    window.SetTimer(1, 10, nullptr);
    window.SetTimer(2, 10, nullptr);
    platform_test::Pump(0.1);
    EXPECT_GE(window.Ticks(1), 1);
    EXPECT_GE(window.Ticks(2), 1);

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
