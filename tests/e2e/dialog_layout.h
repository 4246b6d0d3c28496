#pragma once

// Where the controls of Scrivel's main dialog are on the screen, worked out
// from its template (sizes in dialog units) the way a dialog lays itself out:
// a horizontal unit is a quarter of the font's base width, a vertical unit an
// eighth of its base height.

#include "platform/resource_table.h"
#include "tests/e2e/x_session.h"

namespace e2e {

// number * numerator / denominator, halves away from zero.
int MulDiv(int number, int numerator, int denominator);

const DialogTemplate& MainDialogTemplate();

// How a control's rectangle becomes pixels: our Linux layer converts each
// corner on its own (as MapDialogRect does), the Windows dialog manager its
// position and its size, so the two may differ by a pixel in size.
enum class DialogConversion { Corners, PositionAndSize };

struct DialogLayout {
    DialogConversion conversion = DialogConversion::Corners;
    int clientX = 0;  // root-window position of the client area's top-left corner
    int clientY = 0;
    int baseX = 0;    // the dialog font's base units, in pixels
    int baseY = 0;
    // The DPI our Linux layer scales a dialog laid out at 96 dpi to (the
    // desktop's); Windows lays it out at the DPI with base units of the
    // font at that DPI, and scales nothing.
    int scaleDpi = 96;

    // The client area's size in pixels: the template's size converted.
    int ClientWidth() const;
    int ClientHeight() const;

    // A rectangle in dialog units, relative to the client area, in
    // root-window pixels.
    ScreenRect UnitsOnScreen(int x, int y, int cx, int cy) const;
    // Where the main dialog's control `controlId` is.
    ScreenRect ControlOnScreen(int controlId) const;

private:
    int X(int units) const;  // relative to the client area
    int Y(int units) const;
};

}  // namespace e2e
