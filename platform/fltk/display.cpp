// The connection to the X display, and how the layer reports its errors.

#include <cstdio>

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/fltk/internal.h"

bool EnsureDisplay()
{
    if (fl_display) return true;
    static bool failed = false;
    if (failed) return false;
    // Opened here rather than by the toolkit, which would end the process
    // on failure instead of letting the caller report it.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        ReportError("X11",
                    "cannot open the display \"%s\"; start the program inside an X session, "
                    "or on a virtual display with: xvfb-run -a <program>",
                    name && *name ? name : "(DISPLAY is not set)");
        failed = true;
        return false;
    }
    // Trapped from the start: the toolkit reads window-manager properties
    // while it opens, and a stale one names a window that is gone.
    InstallXErrorHandler(display);
    fl_open_display(display);
    InstallXErrorHandler(display);
    return true;
}

