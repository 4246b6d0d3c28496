#pragma once

#include "model/drawing_tools.h"

// What the view's refresh tick runs: puts the picture of the drawing into the
// back buffer.
class SceneRefresh {
public:
    // Called on every refresh tick with the view's context current (viewport
    // and unit-square projection set). Draws the frame into the back buffer and
    // returns true (the caller then swaps buffers), or returns false when the
    // picture on screen already shows this store and tool state (nothing to
    // draw or swap).
    bool DrawFrame(const DrawingTools& tools);

    // The picture on screen was lost or its size changed (expose, resize): the
    // next DrawFrame draws anew.
    void Invalidate();
};
