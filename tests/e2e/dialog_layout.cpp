#include "tests/e2e/dialog_layout.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "res/resource_ids.h"
#include "res/scrivel_resources.h"

namespace e2e {

int MulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long magnitude = (std::llabs(product) + denominator / 2) / denominator;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

const DialogTemplate& MainDialogTemplate() {
    for (const DialogTemplate& dialog : ScrivelResources().dialogs) {
        if (dialog.id == kMainDialogTemplate) return dialog;
    }
    throw std::runtime_error("the resources have no main dialog template");
}

int DialogLayout::ClientWidth() const { return MulDiv(MainDialogTemplate().cx, baseX, 4); }

int DialogLayout::ClientHeight() const { return MulDiv(MainDialogTemplate().cy, baseY, 8); }

ScreenRect DialogLayout::UnitsOnScreen(int x, int y, int cx, int cy) const {
    const int left = MulDiv(x, baseX, 4);
    const int top = MulDiv(y, baseY, 8);
    if (conversion == DialogConversion::PositionAndSize) {
        return ScreenRect{clientX + left, clientY + top, MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8)};
    }
    const int right = MulDiv(x + cx, baseX, 4);
    const int bottom = MulDiv(y + cy, baseY, 8);
    return ScreenRect{clientX + left, clientY + top, right - left, bottom - top};
}

ScreenRect DialogLayout::ControlOnScreen(int controlId) const {
    for (const DialogControl& control : MainDialogTemplate().controls) {
        if (control.id == controlId) return UnitsOnScreen(control.x, control.y, control.cx, control.cy);
    }
    throw std::runtime_error("the main dialog has no control " + std::to_string(controlId));
}

}  // namespace e2e
