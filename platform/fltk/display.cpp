// The connection to the X display, and how the layer reports its errors.

#include <cstdio>

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xft/Xft.h>

#include "platform/fltk/internal.h"

namespace {

// Xft draws text through the X Render extension, which on a screen with a
// colour map (8-bit PseudoColor) fills each glyph's whole box with the text
// colour: a message box then shows black bars where its words are. The
// core protocol's text has no such trouble there, so on those screens Xft
// is told to draw that way. On a true-colour screen nothing changes.
void DrawTextWithoutRenderWhereColoursAreMapped(Display* display)
{
    const int visualClass = DefaultVisual(display, DefaultScreen(display))->c_class;
    if (visualClass == TrueColor || visualClass == DirectColor) return;
    FcPattern* defaults = FcPatternCreate();
    if (!defaults) return;
    FcPatternAddBool(defaults, XFT_RENDER, FcFalse);
    // Xft takes the pattern over.
    if (!XftDefaultSet(display, defaults)) FcPatternDestroy(defaults);
}

}  // namespace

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
    DrawTextWithoutRenderWhereColoursAreMapped(display);
    return true;
}

