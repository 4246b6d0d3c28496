#pragma once

// What tests need to reach inside the platform layer: acting from within a
// running message loop, and seeing what the program cannot ask for. Not part
// of the program's interface: these live in a library of their own
// (scrivel_platform_test_access), which only tests and benchmarks link.

#include <functional>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/fltk/layer_vocabulary.h"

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
// Waits until the X server named by $DISPLAY takes a new connection, trying
// again while it refuses (one that is starting, or resetting because its
// last client left: Xvfb without -noreset does that between two test
// programs). Returns "" once one was taken, or else what was seen. The
// connection stays open while the process runs, so the server does not reset
// under the layer, whose one connection is not tried again.
std::string WaitForDisplay(double seconds);

// The DPI the layer lays its windows out for, and how it finds it: the
// Xft.dpi of X resources text (0 when there is none), else the screen's.
int DesktopDpi();
int DpiFromResources(const char* resources);
int DpiOfScreen(int pixels, int millimetres);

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
// The object that takes a window's messages, or nullptr for a window that is
// gone.
CWnd* ObjectOf(HWND window);
// A child window's parent (a dialog's owner for a dialog), or nullptr.
HWND Parent(HWND window);
// A control's identifier in its dialog template (a window's id for CreateEx).
int ControlId(HWND window);
// A window's caption or a control's label.
std::string Text(HWND window);
// Whether the window and every parent of it have WS_VISIBLE.
bool IsVisible(HWND window);
// Whether mouse and key input may reach the window itself; false while a
// modal dialog or box is open over it.
bool IsEnabled(HWND window);
// The layer's window whose widget has the keyboard focus, or nullptr.
HWND FocusedWindow();
// Destroys a window and its children, WM_DESTROY first, as the layer does
// when a dialog ends or a CWnd goes; false when there is no such window.
bool DestroyWindow(HWND window);

// One entry of a system menu, in order.
struct MenuEntry {
    UINT flags;        // MF_STRING or MF_SEPARATOR
    UINT_PTR id;       // the command it sends; 0 for a separator
    std::string text;  // "&" marks the mnemonic, a tab comes before the key
};
std::vector<MenuEntry> SystemMenuEntries(HWND window);  // empty when the window has none

// A rectangle in dialog units converted to pixels, as the layer sizes
// dialogs and their controls.
RECT DialogUnitsToPixels(const RECT& units);

}  // namespace platform_test
