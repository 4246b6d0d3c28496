// Dialog units. Templates give sizes in units of the dialog font: a
// horizontal unit is a quarter of the font's average character width and a
// vertical unit an eighth of its height. The template's font ("MS Shell Dlg",
// 8 point) is shown as FLTK's sans-serif font at the same size on a 96 dpi
// screen; its average width is taken over A-Z and a-z, the way the platform
// measures its dialog fonts.

#include <cmath>
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/fltk/internal.h"

namespace {

constexpr int kDialogFontPoints = 8;
constexpr int kScreenDpi = 96;

// number * numerator / denominator, rounded to the nearest; -1 for a zero
// denominator.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    const long long product = static_cast<long long>(number) * numerator;
    // Rounds halves away from zero.
    const long long magnitude = (std::llabs(product) + std::llabs(static_cast<long long>(denominator)) / 2) /
                                std::llabs(static_cast<long long>(denominator));
    const bool negative = (product < 0) != (denominator < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

int DialogFontSize() { return MulDiv(kDialogFontPoints, kScreenDpi, 72); }

BaseUnits DialogBaseUnits()
{
    static BaseUnits units{0, 0};
    if (units.x != 0) return units;
    if (!EnsureDisplay()) return BaseUnits{4, 8};  // one pixel per unit, so sizes stay usable
    fl_font(FL_HELVETICA, DialogFontSize());
    const int width = static_cast<int>(std::lround(fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
    units.x = (width / 26 + 1) / 2;
    units.y = fl_height();
    return units;
}

RECT DialogUnitsToPixels(const RECT& units)
{
    const BaseUnits base = DialogBaseUnits();
    return RECT{MulDiv(units.left, base.x, 4), MulDiv(units.top, base.y, 8), MulDiv(units.right, base.x, 4),
                MulDiv(units.bottom, base.y, 8)};
}
