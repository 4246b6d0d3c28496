#pragma once

// What the layer's Windows files share: the binding of system windows to our
// CWnd objects and the error report. Nothing outside platform/ includes this.

#include <string>

#include "platform/afx.h"
#include "platform/layer_internal.h"

// The system's own words for an error code (from GetLastError), in UTF-8.
std::string SystemErrorText(DWORD code);

// Binding windows to objects (window_procedure.cpp). The next window made on
// this thread after ExpectWindowFor(wnd) belongs to `wnd`: from its first
// message on, its messages go through wnd's tables, and default processing
// goes to the procedure of its class (the system's dialog procedure for a
// dialog). A dialog is also centred once it has initialised.
enum class WindowRole { Window, Dialog };
void ExpectWindowFor(CWnd* wnd, WindowRole role);
// Ends the expectation; true when no window was made for `wnd`.
bool StopExpectingWindow(CWnd* wnd);

// The object bound to a window, or nullptr for a window the layer did not make.
CWnd* BoundWnd(HWND window);
// An object standing for a window the layer did not make (a dialog's
// control), kept until that window is gone; nullptr if `window` is none.
CWnd* StandInFor(HWND window);


// Centres a top-level window over its owner while the owner shows, else on
// the work area of its monitor; never off the work area (window.cpp).
void CentreOverOwner(HWND window);

// The system menu's object for a bound window, for the menu `menu`.
CMenu* SystemMenuObject(HWND window, HMENU menu);
