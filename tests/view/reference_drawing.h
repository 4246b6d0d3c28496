#pragma once

#include "model/drawing_store.h"
#include "model/drawing_tools.h"

// The reference picture of the drawing, sent vertex by vertex in immediate
// mode with every corner and vertex written out here as the view first drew
// them: the committed shapes kind by kind (lines, rectangles, loops and
// strips, circles), each in its colour, then the preview. The view's own
// drawing (vertex arrays, see view/shape_arrays.h) must give the same
// pixels; the picture and refresh tests hold it against this one.
//
// Needs what DrawScene needs (view/scene_drawing.h) and a cleared buffer.
void DrawReferenceScene(const DrawingStore& store, const ToolState& state);
