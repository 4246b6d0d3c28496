// The desktop's scale: the dots per inch the layer lays its windows out
// for, so that the dialog font, and with it everything sized in dialog
// units, grows on a high-DPI screen as it does on Windows.
//
// The desktop says what it wants in the X resources as Xft.dpi (KDE and
// GNOME on X11 set 192 at 200 %), which every Xft client reads. Without it
// the screen's own size is the guide; it is only a rough one (Xvfb makes up
// 100 dpi, monitors report odd sizes), so it is taken in the steps desktops
// offer, a quarter of 96 dpi each, and never below 96.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include "platform/fltk/internal.h"

namespace {

constexpr int kDefaultDpi = 96;
constexpr int kScaleStepDpi = kDefaultDpi / 4;
// A screen that works out at more than this has its size wrong (a server
// that says 1 mm, say).
constexpr int kHighestScreenDpi = 480;
// An Xft.dpi outside these is a mistake, not a scale anybody reads at.
constexpr double kLowestResourceDpi = 24;
constexpr double kHighestResourceDpi = 960;

}  // namespace

int DpiFromResources(const char* resources)
{
    if (!resources) return 0;
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    int dpi = 0;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char* end = nullptr;
        const double parsed = std::strtod(value.addr, &end);
        const bool number = end != value.addr && (*end == '\0' || *end == ' ' || *end == '\t');
        if (number && parsed >= kLowestResourceDpi && parsed <= kHighestResourceDpi) {
            dpi = static_cast<int>(std::lround(parsed));
        }
    }
    XrmDestroyDatabase(database);
    return dpi;
}

int DpiOfScreen(int pixels, int millimetres)
{
    if (pixels <= 0 || millimetres <= 0) return kDefaultDpi;
    const double dpi = pixels * 25.4 / millimetres;
    if (dpi > kHighestScreenDpi) return kDefaultDpi;
    const int steps = static_cast<int>(std::lround(dpi / kScaleStepDpi));
    return std::max(kDefaultDpi, steps * kScaleStepDpi);
}

int DesktopDpi()
{
    static int dpi = 0;
    if (dpi != 0) return dpi;
    if (!EnsureDisplay()) return kDefaultDpi;
    dpi = DpiFromResources(XResourceManagerString(fl_display));
    if (dpi == 0) {
        const int screen = DefaultScreen(fl_display);
        dpi = DpiOfScreen(DisplayWidth(fl_display, screen), DisplayWidthMM(fl_display, screen));
    }
    return dpi;
}

int ScaledToDesktop(int pixelsAt96Dpi) { return MulDiv(pixelsAt96Dpi, DesktopDpi(), kDefaultDpi); }
