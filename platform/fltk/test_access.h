#pragma once

// What tests need to reach inside the platform layer: acting from within a
// running message loop, and seeing what the program cannot ask for. Not part
// of the program's interface: these live in a library of their own
// (scrivel_platform_test_access), which only tests and benchmarks link.

#include <functional>
#include <string>
#include <vector>

#include "platform/afx.h"

namespace platform_test {

// Runs `action` from the message loop that runs next (for instance a modal
// dialog's), once no input waits, after the timers that are due.
void RunWhenIdle(std::function<void()> action);

// Runs the message loop until `done` returns true or `seconds` pass; returns
// whether `done` came true.
bool PumpUntil(const std::function<bool()>& done, double seconds);

// Runs the message loop for about `seconds`.
void Pump(double seconds);

struct TimerInfo {
    HWND window;
    UINT_PTR id;
    UINT intervalMs;  // after raising to the minimum
};
std::vector<TimerInfo> Timers();  // every running timer

// The X window a window shows in (0 for controls and windows not shown yet).
unsigned long NativeWindow(HWND window);
// The X display connection the layer uses (an X11 Display*).
void* NativeDisplay();

// The dialog font's base units in pixels.
int DialogBaseUnitX();
int DialogBaseUnitY();
// The width in pixels of one line of text in the dialog font.
int DialogTextWidth(const char* text);

// Titles of the shown top-level windows, including the toolkit's own (the
// file chooser, message boxes), newest first.
std::vector<std::string> ShownWindowTitles();
// The title of the top-level window that has the keyboard focus, or "" when
// none of the program's windows has it.
std::string FocusedWindowTitle();
// What the drop-down lists of the shown windows show as chosen (the toolkit
// file chooser's filter), newest window first.
std::vector<std::string> ShownChoices();

// The windows the layer has, oldest first.
std::vector<HWND> Windows();
// A window's children in their order, which is the Tab order.
std::vector<HWND> Children(HWND window);

}  // namespace platform_test
