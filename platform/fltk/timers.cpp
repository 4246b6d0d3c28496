// Timers, and the delivery of posted messages once the loop is idle.
//
// The toolkit's timeouts only mark a timer due. A check that runs in every
// pass of every message loop (the main one and each modal one) sees what is
// due and has it delivered, only when no X input waits. So a timer has at
// most one WM_TIMER pending and ticks never pile up behind slow handlers, and
// an idle program sleeps in the toolkit's wait between ticks.
//
// The delivery itself runs as a timeout due at once rather than inside the
// check: the toolkit runs no checks in a loop nested inside a check, and a
// handler may well run a modal loop (the About box from a system command).

#include <algorithm>
#include <deque>
#include <memory>

#include <poll.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/fltk/internal.h"

namespace {

// The platform raises shorter intervals to this.
constexpr UINT kMinimumIntervalMs = 10;

void Deliver(void*);
bool deliveryScheduled = false;

// The timers that fell due in this pass of the loop. The toolkit runs a
// timeout that is long overdue again in the same pass (once per interval
// missed); those runs tick no more.
std::vector<const Timer*> elapsedThisPass;

// Runs at the start of a pass of the loop, before it looks for input, as the
// delivery scheduled by the check would in the next pass: delivering here
// spares a whole pass of the loop on every tick. The handler may remove the
// timer: nothing here touches it after.
void TimerElapsed(void* data)
{
    auto* timer = static_cast<Timer*>(data);
    Fl::repeat_timeout(timer->intervalMs / 1000.0, TimerElapsed, data);
    if (std::find(elapsedThisPass.begin(), elapsedThisPass.end(), timer) != elapsedThisPass.end()) return;
    elapsedThisPass.push_back(timer);
    timer->due = true;
    if (!deliveryScheduled) Deliver(nullptr);
}

void Nothing(void*) {}

// Whether X input has arrived that the loop has not handled yet: events
// already read, or bytes waiting on the connection. Asks the socket alone
// (one poll), not the server, and sends nothing.
bool InputWaiting()
{
    if (!fl_display) return false;
    if (XEventsQueued(fl_display, QueuedAlready) > 0) return true;
    pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
    return poll(&connection, 1, 0) > 0;
}

Timer* FindTimer(HWND window, UINT_PTR id)
{
    for (auto& timer : timers) {
        if (timer->window == window && timer->id == id) return timer.get();
    }
    return nullptr;
}

void RemoveTimer(Timer* timer)
{
    Fl::remove_timeout(TimerElapsed, timer);
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const auto& t) { return t.get() == timer; }),
                 timers.end());
}

bool wakeRequested = false;

bool SomethingToDeliver()
{
    if (!postedMessages.empty()) return true;
    return std::any_of(timers.begin(), timers.end(), [](const auto& timer) { return timer->due; });
}

void Deliver(void*)
{
    deliveryScheduled = false;
    if (InputWaiting()) return;
    // A handler may start or kill timers, or run a nested loop that comes
    // back here: look each timer up again before delivering to it.
    std::vector<std::pair<HWND, UINT_PTR>> keys;
    for (const auto& timer : timers) keys.emplace_back(timer->window, timer->id);
    // Input is looked for again only after a handler ran, which takes time.
    bool handled = false;
    for (const auto& [window, id] : keys) {
        Timer* timer = FindTimer(window, id);
        if (!timer || !timer->due) continue;
        if (handled && InputWaiting()) return;
        timer->due = false;
        SendMessageTo(window, WM_TIMER, id, 0);
        handled = true;
    }
    if (!postedMessages.empty() && !(handled && InputWaiting())) {
        const PostedMessage posted = postedMessages.front();
        postedMessages.pop_front();
        if (!postedMessages.empty()) WakeMessageLoop();
        SendMessageTo(posted.window, posted.message, posted.wParam, posted.lParam);
    }
}

void ScheduleDelivery(void*)
{
    elapsedThisPass.clear();
    // A timeout due now keeps this pass from waiting. It is added here, not
    // where the wake-up was asked for: one added from inside a timeout that
    // is running is spent by that same pass and would not keep it awake.
    if (wakeRequested) {
        wakeRequested = false;
        Fl::add_timeout(0.0, Nothing);
    }
    if (deliveryScheduled || !SomethingToDeliver()) return;
    deliveryScheduled = true;
    Fl::add_timeout(0.0, Deliver);
}

void InstallDelivery()
{
    static bool installed = false;
    if (installed) return;
    Fl::add_check(ScheduleDelivery);
    installed = true;
}

}  // namespace

std::vector<std::unique_ptr<Timer>> timers;

void WakeMessageLoop()
{
    // Whatever asked runs inside the loop: in an event (after which the
    // loop's wait returns anyway) or in a timeout (after which the check
    // runs, and keeps the wait from blocking).
    InstallDelivery();
    wakeRequested = true;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC callback)
{
    if (!IsLiveWindow(m_hWnd)) {
        ReportError("Timers", "SetTimer(%lu): the window does not exist", static_cast<unsigned long>(id));
        return 0;
    }
    if (callback) {
        ReportError("Timers", "SetTimer(%lu): timer callbacks are not offered; take WM_TIMER in the window's "
                    "message table and pass nullptr", static_cast<unsigned long>(id));
        return 0;
    }
    InstallDelivery();
    const UINT interval = std::max(elapseMs, kMinimumIntervalMs);
    // Setting a timer again replaces it and starts its interval afresh.
    if (Timer* existing = FindTimer(m_hWnd, id)) RemoveTimer(existing);
    timers.push_back(std::make_unique<Timer>(Timer{m_hWnd, id, interval}));
    Fl::add_timeout(interval / 1000.0, TimerElapsed, timers.back().get());
    return id;
}

void KillWindowTimers(HWND window)
{
    while (true) {
        auto it = std::find_if(timers.begin(), timers.end(), [&](const auto& t) { return t->window == window; });
        if (it == timers.end()) return;
        RemoveTimer(it->get());
    }
}
