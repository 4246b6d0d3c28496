/*
 * Computes where the main dialog's controls should be from its template, without asking the
 * running program. X and Y scale units to pixels through MulDiv, and UnitsOnScreen adds the client
 * area's corner.
 */
#include "tests/e2e/dialog_layout.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "res/resource_ids.h"
#include "res/scrivel_resources.h"

namespace e2e {

int MulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    // Rounding works on the magnitude so that halves move away from zero on both sides: -7 * 1 / 2
    // becomes (7 + 1) / 2 = 4, then -4. The denominator must be positive.
    const long long magnitude = (std::llabs(product) + denominator / 2) / denominator;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

const DialogTemplate& MainDialogTemplate() {
    for (const DialogTemplate& dialog : ScrivelResources().dialogs) {
        if (dialog.id == kMainDialogTemplate) return dialog;
    }
    throw std::runtime_error("the resources have no main dialog template");
}

// Rounded after each step: 5 units at baseX 7 and 144 dpi give 9, then 14, where a single division
// would give 13.
int DialogLayout::X(int units) const { return MulDiv(MulDiv(units, baseX, 4), scaleDpi, 96); }

int DialogLayout::Y(int units) const { return MulDiv(MulDiv(units, baseY, 8), scaleDpi, 96); }

int DialogLayout::ClientWidth() const { return X(MainDialogTemplate().cx); }

int DialogLayout::ClientHeight() const { return Y(MainDialogTemplate().cy); }

ScreenRect DialogLayout::UnitsOnScreen(int x, int y, int cx, int cy) const {
    const int left = X(x);
    const int top = Y(y);
    if (conversion == DialogConversion::PositionAndSize) {
        return ScreenRect{clientX + left, clientY + top, X(cx), Y(cy)};
    }
    // At baseX 6, x 1 and cx 1 give X(2) - X(1) = 3 - 2 = 1, while X(cx) alone is 2.
    return ScreenRect{clientX + left, clientY + top, X(x + cx) - left, Y(y + cy) - top};
}

ScreenRect DialogLayout::ControlOnScreen(int controlId) const {
    for (const DialogControl& control : MainDialogTemplate().controls) {
        if (control.id == controlId) return UnitsOnScreen(control.x, control.y, control.cx, control.cy);
    }
    throw std::runtime_error("the main dialog has no control " + std::to_string(controlId));
}

}  // namespace e2e
