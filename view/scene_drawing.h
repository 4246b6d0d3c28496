#pragma once

#include "model/drawing_store.h"
#include "model/drawing_tools.h"

// The picture of the drawing: every committed shape in its own colour, then
// the rubber-band preview of the shape in progress in the current colour.
//
// These need a current OpenGL context whose projection maps the unit square
// onto the viewport, with the modelview matrix the identity and the depth test
// on with GL_LEQUAL. Every vertex lies at z = 0, so with that comparison every
// fragment passes and each primitive covers the ones drawn before it: the
// kinds in pass order (lines, rectangles, loops and strips, circles), within a
// kind the later shape, and the preview over everything. A shape whose colour
// is missing (a null colour pointer) is not drawn.

// Draws the committed shapes and then the preview into the current buffer,
// which the caller has cleared.
void DrawScene(const DrawingStore& store, const ToolState& state);

// The parts of DrawScene, for a caller that keeps the committed shapes as a
// picture of their own. Both expect UseOutlinePolygons to be in force.
void UseOutlinePolygons();
void DrawCommittedShapes(const DrawingStore& store);
void DrawPreview(const DrawingStore& store, const ToolState& state);
