/*
 * Clicks each tool's button in the dialog, then sends the view pairs of button releases at points
 * computed from the loop index, so equal client sizes get equal input.
 */
#pragma once

// Draws `count` shapes with each tool through the view's own mouse messages.

#include "app/scrivel_dlg.h"
#include "platform/fltk/layer_vocabulary.h"
#include "res/resource_ids.h"

inline void DrawShapes(CScrivelDlg& dialog, int count) {
    CRect client;
    dialog.view.GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    const int tools[] = {kLineButton, kRectangleButton, kCircleButton, kLineLoopButton, kLineStripButton};
    for (const int tool : tools) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(tool, BN_CLICKED), 0);
        for (int i = 0; i < count; ++i) {
            // Needs a non-empty client area, as the remainder divides by its size; at width 500,
            // shape 14 wraps from 518 to 18.
            const int x = (i * 37) % width;
            const int y = (i * 53) % height;
            dialog.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            dialog.view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM((x + 29) % width, (y + 31) % height));
        }
    }
}
