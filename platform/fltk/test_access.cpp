// Test hooks (see test_access.h).

#include "platform/fltk/test_access.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstdlib>
#include <thread>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "platform/fltk/internal.h"

namespace platform_test {

// The condition is asked before the clock is read, so one that already holds returns true without
// a turn of the loop. With 0 seconds it is asked once and no event is handled.
bool PumpUntil(const std::function<bool()>& done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        // Each wait is capped at 0.05 s, so a condition that changes without a toolkit event is
        // still noticed. With 0.12 s left the quiet loop waits about 0.05, 0.05 and 0.02 s.
        Fl::wait(std::min(left, 0.05));
    }
    return true;
}

void Pump(double seconds)
{
    PumpUntil([] { return false; }, seconds);
}

unsigned long NativeWindow(HWND window)
{
    // A control's widget is not a window, so as_window() gives null there and the result is 0.
    if (!IsLiveWindow(window) || !window->widget || !window->widget->as_window()) return 0;
    return fl_xid(window->widget->as_window());
}

void* NativeDisplay()
{
    EnsureDisplay();
    return fl_display;
}

std::string WaitForDisplay(double seconds)
{
    // Holds the accepted connection, separate from the toolkit's fl_display. Later calls return at
    // once without trying the server again.
    static Display* kept = nullptr;
    if (kept) return "";
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return "DISPLAY is not set; run the tests under xvfb-run -a";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int attempts = 0;
    for (;;) {
        ++attempts;
        kept = XOpenDisplay(nullptr);
        if (kept) return "";
        // The deadline is checked after an attempt, so even 0 seconds makes one try.
        if (std::chrono::steady_clock::now() >= deadline) {
            return "the X display " + std::string(name) + " refused all " + std::to_string(attempts) +
                   " connections in " + std::to_string(seconds) + " s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The leading :: picks the layer's global function; without it each of these wrappers would call
// itself.
int DesktopDpi() { return ::DesktopDpi(); }
int DpiFromResources(const char* resources) { return ::DpiFromResources(resources); }
int DpiOfScreen(int pixels, int millimetres) { return ::DpiOfScreen(pixels, millimetres); }

int DialogBaseUnitX() { return DialogBaseUnits().x; }
int DialogBaseUnitY() { return DialogBaseUnits().y; }

int DialogTextWidth(const char* text)
{
    if (!EnsureDisplay()) return 0;
    fl_font(FL_HELVETICA, DialogFontSize());
    // The cast drops the fraction: a measured 57.8 becomes 57.
    return static_cast<int>(fl_width(text));
}

std::vector<HWND> Windows() { return windowsInCreationOrder; }

namespace {

// The tests' actions, oldest first. The program's loop knows nothing of
// them: while one waits, the toolkit's idle callback (which runs in every
// pass of every loop, after the layer's check has scheduled the delivery of
// what is due) schedules the oldest for right after that delivery.
std::deque<std::function<void()>> actions;
// True from setting the timeout until RunOldestAction starts, so at most one timeout is pending.
bool actionScheduled = false;

bool InputWaiting() { return fl_display && XPending(fl_display) > 0; }

void ScheduleAction(void*);

void RunOldestAction(void*)
{
    // Cleared before the action runs, so that a message loop inside the action can schedule the
    // next one.
    actionScheduled = false;
    if (actions.empty()) return;
    // Waiting input goes first: the action keeps its place at the front and is tried again from
    // the idle callback.
    if (InputWaiting()) {
        Fl::add_idle(ScheduleAction);
        return;
    }
    // Taken off the queue before it is called, since the action may add others or run a loop that
    // comes back here.
    std::function<void()> action = std::move(actions.front());
    actions.pop_front();
    // Must come before the call. If the first action opens a modal dialog and the second closes
    // it, the first returns only once the second has run.
    if (!actions.empty()) Fl::add_idle(ScheduleAction);
    action();
}

void ScheduleAction(void*)
{
    // An idle callback left installed would keep the toolkit's loop spinning instead of sleeping.
    Fl::remove_idle(ScheduleAction);
    if (actionScheduled || actions.empty()) return;
    actionScheduled = true;
    Fl::add_timeout(0.0, RunOldestAction);
}

}  // namespace

void RunWhenIdle(std::function<void()> action)
{
    actions.push_back(std::move(action));
    if (!Fl::has_idle(ScheduleAction)) Fl::add_idle(ScheduleAction);
}

std::vector<TimerInfo> Timers()
{
    std::vector<TimerInfo> result;
    for (const auto& timer : timers) result.push_back({timer->window, timer->id, timer->intervalMs});
    return result;
}

std::vector<std::string> ShownWindowTitles()
{
    std::vector<std::string> titles;
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (window->visible()) titles.push_back(window->label() ? window->label() : "");
    }
    return titles;
}

std::string FocusedWindowTitle()
{
    Window focus = 0;
    int revertTo = 0;
    // Asks the X server rather than the toolkit, so the display must already be open.
    XGetInputFocus(fl_display, &focus, &revertTo);
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (window->shown() && fl_xid(window) == focus) return window->label() ? window->label() : "";
    }
    return "";
}

namespace {

// Descends into nested groups. A list with nothing chosen adds no entry, and a hidden list inside
// a visible window still counts.
void CollectChoices(Fl_Group* group, std::vector<std::string>& choices)
{
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget* child = group->child(i);
        if (auto* choice = dynamic_cast<Fl_Choice*>(child)) {
            if (choice->text()) choices.push_back(choice->text());
        } else if (Fl_Group* inner = child->as_group()) {
            CollectChoices(inner, choices);
        }
    }
}

}  // namespace

std::vector<std::string> ShownChoices()
{
    std::vector<std::string> choices;
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (window->visible()) CollectChoices(window, choices);
    }
    return choices;
}

std::vector<HWND> Children(HWND window)
{
    return IsLiveWindow(window) ? window->children : std::vector<HWND>{};
}

CWnd* ObjectOf(HWND window) { return IsLiveWindow(window) ? window->wnd : nullptr; }

HWND Parent(HWND window)
{
    if (!IsLiveWindow(window)) return nullptr;
    return window->parent ? window->parent : window->owner;
}

int ControlId(HWND window) { return IsLiveWindow(window) ? window->id : 0; }

std::string Text(HWND window) { return IsLiveWindow(window) ? window->text : ""; }

bool IsVisible(HWND window)
{
    if (!IsLiveWindow(window)) return false;
    // Follows parents, not owners, so a dialog does not count as hidden because its owner is.
    for (HWND w = window; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) return false;
    }
    return true;
}

bool IsEnabled(HWND window) { return IsLiveWindow(window) && window->enabled; }

HWND FocusedWindow()
{
    Fl_Widget* focus = Fl::focus();
    if (!focus) return nullptr;
    for (HWND window : windowsInCreationOrder) {
        // Focus on a widget that belongs to none of the layer's windows gives nullptr.
        if (window->widget == focus) return window;
    }
    return nullptr;
}

bool DestroyWindow(HWND window) { return DestroyWindowTree(window); }

std::vector<MenuEntry> SystemMenuEntries(HWND window)
{
    std::vector<MenuEntry> entries;
    if (!IsLiveWindow(window)) return entries;
    // Reads the stored entries without creating the menu, so the list is empty until GetSystemMenu
    // has first added Close.
    for (const MenuItem& item : window->systemMenuItems.items) entries.push_back({item.flags, item.id, item.text});
    return entries;
}

RECT DialogUnitsToPixels(const RECT& units) { return ::DialogUnitsToPixels(units); }

}  // namespace platform_test
