#pragma once

// What every backend of the layer shares inside the layer. Nothing outside
// platform/ includes this.

#include "platform/afx.h"

// Errors of the layer: "<origin>: <what failed>" on stderr.
void ReportError(const char* origin, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The application's main window, or nullptr.
CWnd* MainWindow();

// Each backend's system_menu.cpp: shows `window`'s system menu as a popup
// with its top-left corner at a screen point, and sends the entry chosen to
// the window as WM_SYSCOMMAND.
void TrackSystemMenu(CWnd& window, POINT screen);
