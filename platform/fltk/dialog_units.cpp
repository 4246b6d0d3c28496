// Dialog units. Templates give sizes in units of the dialog font: a
// horizontal unit is a quarter of the font's average character width and a
// vertical unit an eighth of its height. The template's font ("MS Shell Dlg",
// 8 point) is shown as FLTK's sans-serif font at the same size; its average
// width is taken over A-Z and a-z, the way the platform measures its dialog
// fonts.
//
// On a scaled desktop the font is drawn at the desktop's DPI, and the dialog
// laid out at 96 dpi grows by the same scale as a whole: at 200 % every
// control and the drawing area are exactly twice as large, so the drawing
// area keeps its shape. Measuring the font anew at each DPI would not give
// that: its size and height come in whole pixels, and they do not round
// alike at each DPI.

#include <cmath>
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/fltk/internal.h"

namespace {

constexpr int kDialogFontPoints = 8;
constexpr int kLayoutDpi = 96;

}  // namespace

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long magnitude = (std::llabs(product) + std::llabs(static_cast<long long>(denominator)) / 2) /
                                std::llabs(static_cast<long long>(denominator));
    const bool negative = (product < 0) != (denominator < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int DialogFontSize() { return MulDiv(kDialogFontPoints, DesktopDpi(), 72); }

BaseUnits DialogBaseUnits()
{
    static BaseUnits units{0, 0};
    if (units.x != 0) return units;
    if (!EnsureDisplay()) return BaseUnits{4, 8};  // one pixel per unit, so sizes stay usable
    fl_font(FL_HELVETICA, MulDiv(kDialogFontPoints, kLayoutDpi, 72));
    const int width = static_cast<int>(std::lround(fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
    units.x = (width / 26 + 1) / 2;
    units.y = fl_height();
    return units;
}

RECT DialogUnitsToPixels(const RECT& units)
{
    const BaseUnits base = DialogBaseUnits();
    return RECT{ScaledToDesktop(MulDiv(units.left, base.x, 4)), ScaledToDesktop(MulDiv(units.top, base.y, 8)),
                ScaledToDesktop(MulDiv(units.right, base.x, 4)), ScaledToDesktop(MulDiv(units.bottom, base.y, 8))};
}
